#include "core/platform/browsermenu.h"

#include "core/common/atomicfile.h"
#include "core/platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace varnelo {
namespace {

// Put in front of the page path in the key's default value; formFillContent strips it off again to
// open the file.
const QLatin1StringView kFileScheme{"file://"};
const QLatin1StringView kPageExtension{".htm"};
const QLatin1StringView kPageHead{
    "<script LANGUAGE=\"JavaScript\" defer> var parentwin=external.menuArguments;var doc=parentwin.document;"
    "var sel=doc.selection;var rng=sel.createRange();"};
// ContentOfPage searches for these exact bytes, so any change to them makes pages written before
// the change unreadable.
const QLatin1StringView kPageFill{
    "if (doc.activeElement.type==\"text\"||doc.activeElement.type==\"textarea\"||doc.activeElement.type==\"password\")"
    "  rng.text="};
const QLatin1StringView kPageTail{"</script>"};

QString keyOf(const QString& name)
{
    // For example "Add link to Varnelo" becomes kMenuKey followed by "\Add link to Varnelo".
    return QString(BrowserMenu::kMenuKey + u'\\' + name);
}

// A JSON string literal that is also safe inside an HTML script element: the characters that
// could end the element or a line of script are written as escapes.
QByteArray scriptLiteral(const QString& text)
{
    // A lone string is wrapped in a one-element array so QJsonDocument can encode it. The compact
    // form is ["..."], and mid() drops the brackets but keeps the quotes.
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QByteArray literal = array.mid(1, array.size() - 2);
    literal.replace("<", "\\u003c");
    literal.replace(">", "\\u003e");
    literal.replace("&", "\\u0026");
    // These are the UTF-8 bytes of U+2028 and U+2029.
    literal.replace("\xe2\x80\xa8", "\\u2028");
    literal.replace("\xe2\x80\xa9", "\\u2029");
    return literal;
}

}  // namespace

BrowserMenu::BrowserMenu(Registry& registry, QString programFolder)
    : registry_(registry), programFolder_(std::move(programFolder))
{
    // Lets pageFolder() append the folder name directly: "/home/x" becomes "/home/x/".
    if (!programFolder_.endsWith(u'/'))
        programFolder_ += u'/';
}

Status BrowserMenu::writeEntry(const QString& name, const QString& page, qint64 contexts)
{
    // The default (unnamed) value holds the page address. If the second write fails, the key keeps
    // its page but has no Contexts value.
    if (Status st = registry_.writeString(keyOf(name), QString(), QString(kFileScheme + page)); !st.ok())
        return st;
    return registry_.writeInteger(keyOf(name), kContexts, contexts);
}

Status BrowserMenu::registerFixedEntries()
{
    const ProgramFolder folder(programFolder_);
    if (Status st = writeEntry(kAddPageEntry, folder.readme(), kOnPage); !st.ok())
        return st;
    // The contexts bits combine: kOnImages | kOnLinks is 2 | 32 = 34.
    return writeEntry(kAddLinkEntry, folder.addPage(), kOnImages | kOnLinks);
}

Status BrowserMenu::removeFixedEntries()
{
    // Stops at the first delete that fails, so the second entry may be left in place.
    for (const QLatin1StringView name : {kAddPageEntry, kAddLinkEntry})
        if (Status st = registry_.deleteKey(keyOf(name)); !st.ok())
            return st;
    return {};
}

QString BrowserMenu::NameProblem(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Name or Content can not be blank!");
    // A "\" would address a subkey, and a "/" a path below the page folder.
    if (trimmed.contains(u'/') || trimmed.contains(u'\\'))
        return QStringLiteral("A menu name cannot hold \"/\" or \"\\\".");
    if (trimmed == u"." || trimmed == u"..")
        return QStringLiteral("\".\" and \"..\" cannot name a menu entry.");
    // Catches line breaks, tabs and every other character in the Other_Control category.
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A menu name cannot hold a line break or another control character.");
    return {};
}

QString BrowserMenu::pageFolder() const
{
    return programFolder_ + kPageFolder;
}

QString BrowserMenu::pageFile(const QString& name) const
{
    // The name is trimmed, so " Sig " and "Sig" share the page "Sig.htm".
    return QString(pageFolder() + u'/' + name.trimmed() + kPageExtension);
}

QByteArray BrowserMenu::FormFillPage(const QString& content)
{
    // The text is followed by ";\r\n", which ContentOfPage uses as its end marker.
    return kPageHead.toString().toUtf8() + "\r\n" + kPageFill.toString().toUtf8() + scriptLiteral(content) + ";\r\n"
           + kPageTail.toString().toUtf8() + "\r\n";
}

Result<QString> BrowserMenu::ContentOfPage(const QByteArray& page)
{
    const QByteArray fill = kPageFill.toString().toUtf8();
    const qsizetype start = page.indexOf(fill);
    // The escaped literal never holds a raw CR or LF, so the first ";\r\n" after the marker is the
    // end of the literal.
    const qsizetype end = start < 0 ? -1 : page.indexOf(";\r\n", start);
    if (start < 0 || end < 0)
        return makeError(QStringLiteral("The page of the menu entry holds no text to type."));
    const QByteArray literal = page.mid(start + fill.size(), end - start - fill.size());
    QJsonParseError parseError{};
    // The literal is wrapped in brackets again so it parses as an array, which must hold exactly
    // one string.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + literal + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1
        || !doc.array().at(0).isString())
        return makeError(QStringLiteral("The page of the menu entry holds no text to type."));
    return doc.array().at(0).toString();
}

Status BrowserMenu::writeFormFillEntry(const QString& name, const QString& content)
{
    if (const QString problem = NameProblem(name); !problem.isEmpty())
        return makeError(problem);
    const QString trimmed = name.trimmed();
    // mkdir creates only the last level, so the program folder itself must already exist.
    if (!QFileInfo::exists(pageFolder()) && !QDir().mkdir(pageFolder()))
        return makeError(QStringLiteral("Unable to create the folder \"%1\".").arg(pageFolder()));
    if (Status st = writeEntry(trimmed, pageFile(trimmed), kOnFormFields); !st.ok())
        return st;
    // The content is trimmed before it is written, so leading and trailing spaces never come back
    // from formFillContent.
    return WriteFileAtomically(pageFile(trimmed), FormFillPage(content.trimmed()));
}

QStringList BrowserMenu::entryNames() const
{
    return registry_.subkeys(kMenuKey);
}

qint64 BrowserMenu::contexts(const QString& name) const
{
    // A name containing "\" would read a nested key, so it is answered with 0 instead.
    if (name.contains(u'\\'))
        return 0;
    // A missing key or a missing value both give 0.
    return registry_.readInteger(keyOf(name), kContexts).value_or(0);
}

Status BrowserMenu::deleteEntry(const QString& name)
{
    // A name with "\" would reach a key below another entry: nothing the list offers.
    if (name.isEmpty() || name.contains(u'\\'))
        return makeError(QStringLiteral("There is no menu entry \"%1\".").arg(name));
    // The key goes first. If removing the page then fails, the key is already gone.
    if (Status st = registry_.deleteKey(keyOf(name)); !st.ok())
        return st;
    // Only a name that could have been given a page has one removed, so other programs' entries
    // lose just their key. A page that does not exist is not an error.
    if (NameProblem(name).isEmpty() && QFileInfo::exists(pageFile(name)) && !QFile::remove(pageFile(name)))
        return makeError(QStringLiteral("Unable to delete \"%1\".").arg(pageFile(name)));
    return {};
}

Result<QString> BrowserMenu::formFillContent(const QString& name) const
{
    // The name must pass NameProblem and its key must exist before anything is read.
    if (!NameProblem(name).isEmpty() || !registry_.keyExists(keyOf(name)))
        return makeError(QStringLiteral("There is no menu entry \"%1\".").arg(name));
    // The entry's own page, as its key names it: pages of the fixed entries hold no text.
    const QString page = registry_.readString(keyOf(name), QString()).value_or(QString());
    if (!page.startsWith(kFileScheme))
        return makeError(QStringLiteral("The menu entry \"%1\" types no text.").arg(name));
    QFile file(page.mid(kFileScheme.size()));
    if (!file.open(QIODevice::ReadOnly))
        return makeError(QStringLiteral("The menu entry \"%1\" types no text.").arg(name));
    // A page is small; anything much larger is not one of ours.
    const QByteArray bytes = file.read(8 << 20);
    const Result<QString> content = ContentOfPage(bytes);
    // Every parse failure is answered with the same message.
    if (!content)
        return makeError(QStringLiteral("The menu entry \"%1\" types no text.").arg(name));
    return content;
}

}  // namespace varnelo
