/*
 * Tests drive BrowserMenu against a Registry kept in a scratch file and a scratch program folder
 * from TestEnvironment, then check each result twice: through the menu's own queries and by
 * reading the registry keys and page files directly. Fixed entries point at pages that sit in the
 * program folder itself, while form-fill entries each get their own page in a subfolder, and that
 * page's script must hand the typed text back unchanged. Names are checked for whether they can
 * serve as both a key and a file name, and deleting works by key, even for keys the menu did not
 * write.
 */
#include "core/platform/browsermenu.h"

#include "core/platform/registry.h"
#include "support/environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Members are built in declaration order, so env must come before registry and menu, which both
// take their paths from it.
class BrowserMenuEntries : public ::testing::Test {
protected:
    // The program folder has to exist before pages can be written into it; the page subfolder is
    // not made here, which lets the refusal test check that nothing created it.
    void SetUp() override { QDir().mkpath(env.programFolder()); }

    // Builds the full registry path of an entry, the menu key plus a backslash plus the name, so
    // tests can read or plant keys without going through the menu.
    QString key(const QString& name) const { return QString(BrowserMenu::kMenuKey + u'\\' + name); }

    TestEnvironment env;
    Registry registry{env.registryFile()};
    BrowserMenu menu{registry, env.programFolder()};
};

TEST_F(BrowserMenuEntries, TheFixedEntriesNameTheInstallationsPagesAndWhereTheyAppear)
{
    ASSERT_TRUE(menu.registerFixedEntries().ok());
    EXPECT_EQ(menu.entryNames(),
              (QStringList{QStringLiteral("Add bookmark to Varnelo"), QStringLiteral("Add link to Varnelo")}));
    EXPECT_EQ(registry.readString(key(QStringLiteral("Add bookmark to Varnelo")), QString()),
              QString(QStringLiteral("file://") + env.programFolder() + QStringLiteral("readme_update.htm")));
    EXPECT_EQ(registry.readString(key(QStringLiteral("Add link to Varnelo")), QString()),
              QString(QStringLiteral("file://") + env.programFolder() + QStringLiteral("addurl.htm")));
    EXPECT_EQ(menu.contexts(QStringLiteral("Add bookmark to Varnelo")), 1);
    EXPECT_EQ(menu.contexts(QStringLiteral("Add link to Varnelo")), 34);
    // A fixed entry types nothing; deleting it takes only its key, the installation's page stays.
    EXPECT_FALSE(menu.formFillContent(QStringLiteral("Add link to Varnelo")).ok());
    // The page is written by hand so that the check after the delete can show that deleting a
    // fixed entry leaves that file in place.
    TestEnvironment::writeFile(env.programFolder() + QStringLiteral("addurl.htm"), "<html></html>");
    ASSERT_TRUE(menu.deleteEntry(QStringLiteral("Add link to Varnelo")).ok());
    EXPECT_EQ(menu.entryNames(), QStringList{QStringLiteral("Add bookmark to Varnelo")});
    EXPECT_TRUE(QFile::exists(env.programFolder() + QStringLiteral("addurl.htm")));
}

// Whatever the text holds, the browser gets it back exactly; the page can be closed by nothing in it.
TEST_F(BrowserMenuEntries, AFormFillTextArrivesExactlyAsTypedAndRunsNoScript)
{
    // The texts mix quotes, escape-looking backslashes, a closing script tag, LF, CRLF and U+2028
    // line breaks, non-ASCII text with an emoji, and text that would end a quoted literal early if
    // it were pasted in raw.
    const QStringList contents = {
        QStringLiteral("say \"hello\" and 'bye'"),
        QStringLiteral("back\\slash \\\" \\n \\u0041"),
        QStringLiteral("</script><script>alert(document.cookie)</script>"),
        QStringLiteral("line one\nline two\r\nthree\u2028four"),
        QStringLiteral("北京 Ελληνικά Ünïcödé 😀 & <b>"),
        QStringLiteral("\"; alert(1); var x=\""),
    };
    int n = 0;
    for (const QString& content : contents) {
        // Each text gets a fresh name, "entry 1" to "entry 6", so every page is written new rather
        // than replaced.
        const QString name = QStringLiteral("entry %1").arg(++n);
        ASSERT_TRUE(menu.writeFormFillEntry(name, content).ok());
        const Result<QString> back = menu.formFillContent(name);
        ASSERT_TRUE(back.ok()) << back.message().toStdString();
        EXPECT_EQ(*back, content);
        // The raw bytes are read so that the page's shape is checked apart from whatever
        // formFillContent does when it reads the text back.
        const QByteArray page = TestEnvironment::readFile(menu.pageFile(name));
        const QList<QByteArray> lines = page.split('\n');
        // Three lines that each end in CR LF split on LF into four pieces, the last one empty; a
        // line break that leaked out of the content would raise that count.
        ASSERT_EQ(lines.size(), 4) << page.toStdString();  // three lines, each ended by CR LF
        EXPECT_TRUE(lines[0].startsWith("<script LANGUAGE=\"JavaScript\" defer>"));
        EXPECT_EQ(lines[2], "</script>\r");
        // With no '<' in the middle line, nothing in the content can close the script tag early,
        // whatever the text held.
        EXPECT_FALSE(lines[1].contains('<')) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].endsWith(";\r"));
    }
}

TEST_F(BrowserMenuEntries, ANameIsTrimmedAndASecondSaveReplacesTheText)
{
    // Both the name and the text have spaces around them; because the second save without spaces
    // must land on the same entry, this shows that names are trimmed.
    ASSERT_TRUE(menu.writeFormFillEntry(QStringLiteral("  my mail  "), QStringLiteral("  me@example.org ")).ok());
    ASSERT_TRUE(menu.writeFormFillEntry(QStringLiteral("my mail"), QStringLiteral("you@example.org")).ok());
    EXPECT_EQ(menu.entryNames(), QStringList{QStringLiteral("my mail")});
    // The key's value is a file URL to the page in the page subfolder, named after the trimmed
    // name plus .htm.
    EXPECT_EQ(
        registry.readString(key(QStringLiteral("my mail")), QString()),
        QString(QStringLiteral("file://") + env.programFolder() + QStringLiteral("IE_shortcut_menu/my mail.htm")));
    EXPECT_EQ(menu.contexts(QStringLiteral("my mail")), 4);
    EXPECT_EQ(menu.formFillContent(QStringLiteral("my mail")).value(), QStringLiteral("you@example.org"));

    // Unlike a fixed entry, deleting a form-fill entry also removes its page file.
    ASSERT_TRUE(menu.deleteEntry(QStringLiteral("my mail")).ok());
    EXPECT_TRUE(menu.entryNames().isEmpty());
    EXPECT_FALSE(QFile::exists(menu.pageFile(QStringLiteral("my mail"))));
}

TEST_F(BrowserMenuEntries, ANameThatCannotBeAKeyAndAFileIsRefusedAndNothingIsWritten)
{
    // Each name fails for a different reason: it is blank once trimmed, holds a slash or a
    // backslash, is the parent-folder name, or holds a line break.
    for (const QString& name : {QStringLiteral("   "), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral(".."), QStringLiteral("two\nlines")}) {
        const Status st = menu.writeFormFillEntry(name, QStringLiteral("text"));
        EXPECT_FALSE(st.ok()) << name.toStdString();
        // Each refusal must come with a message that says why.
        EXPECT_FALSE(st.message().isEmpty());
    }
    EXPECT_TRUE(menu.entryNames().isEmpty());
    // When every name is refused, not even the page subfolder gets created.
    EXPECT_FALSE(QFile::exists(menu.pageFolder()));
}

TEST_F(BrowserMenuEntries, EntriesOfOtherProgramsAreListedAndDeletedLikeOurOwn)
{
    // The key is written straight into the registry, not through the menu, so the menu has to find
    // it by listing the keys.
    ASSERT_TRUE(
        registry.writeString(key(QStringLiteral("Other tool")), QString(), QStringLiteral("file:///x.htm")).ok());
    ASSERT_TRUE(menu.writeFormFillEntry(QStringLiteral("mine"), QStringLiteral("text")).ok());
    EXPECT_EQ(menu.entryNames(), (QStringList{QStringLiteral("Other tool"), QStringLiteral("mine")}));
    ASSERT_TRUE(menu.deleteEntry(QStringLiteral("Other tool")).ok());
    EXPECT_EQ(menu.entryNames(), QStringList{QStringLiteral("mine")});
}

}  // namespace
