#pragma once
// The entries of the browser's context menu, kept as the program has always kept them: one key
// per entry under the menu key of the small registry (its page and where it appears), and for
// each form-fill entry a page in the program folder's "IE_shortcut_menu" that holds the text
// to type. varnelo-host reads the same keys and pages for the browser extension.
#include "core/common/result.h"
#include "core/platform/registry.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace varnelo {

class BrowserMenu {
public:
    static constexpr QLatin1StringView kMenuKey{"Software\\Microsoft\\Internet Explorer\\MenuExt"};
    static constexpr QLatin1StringView kContexts{"Contexts"};
    static constexpr QLatin1StringView kPageFolder{"IE_shortcut_menu"};
    static constexpr QLatin1StringView kAddPageEntry{"Add bookmark to Varnelo"};
    static constexpr QLatin1StringView kAddLinkEntry{"Add link to Varnelo"};
    // Where an entry appears, in the browsers' old bits.
    static constexpr qint64 kOnPage = 1;
    static constexpr qint64 kOnImages = 2;
    static constexpr qint64 kOnFormFields = 4;
    static constexpr qint64 kOnLinks = 32;

    // `programFolder` ends in "/".
    BrowserMenu(Registry& registry, QString programFolder);

    // The two fixed entries that add the page, or the clicked link, to the collection.
    Status registerFixedEntries();
    Status removeFixedEntries();

    // Writes (or replaces) a form-fill entry under the trimmed name: its key, then its page.
    // A name that is empty or holds a "/" or "\" cannot name a key and a file: refused.
    Status writeFormFillEntry(const QString& name, const QString& content);
    // Every entry under the menu key, in the store's order: the fixed ones and other programs'
    // entries as well.
    QStringList entryNames() const;
    // Where the entry appears (the "Contexts" value), 0 when it has none.
    qint64 contexts(const QString& name) const;
    // Removes the entry's key and, when it has one in the page folder, its page.
    Status deleteEntry(const QString& name);
    // The text a form-fill entry types, read back from its page exactly as it was written.
    Result<QString> formFillContent(const QString& name) const;

    QString pageFolder() const;
    QString pageFile(const QString& name) const;

    // The page of a form-fill entry: three lines; the text stands in it as a JSON string
    // literal, so it arrives as typed whatever it holds, and can close no script.
    static QByteArray FormFillPage(const QString& content);
    // The text of a page written by FormFillPage.
    static Result<QString> ContentOfPage(const QByteArray& page);
    // Why a name cannot be an entry's, or empty when it can.
    static QString NameProblem(const QString& name);

private:
    Status writeEntry(const QString& name, const QString& page, qint64 contexts);

    Registry& registry_;
    QString programFolder_;
};

}  // namespace varnelo
