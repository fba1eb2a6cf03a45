#pragma once
// Opening bookmarks: every visit is counted before the address goes to the browser or, for a
// mail address, to the mail program. Addresses always travel as one argument of a started
// program, never inside a command line.
#include <QString>

namespace varnelo {

class Launcher;
class ResultSet;
class Tjxqmr_main;

class Visits {
public:
    Visits(Tjxqmr_main& window, Launcher& launcher) : w_(window), launcher_(launcher) {}

    // Contains "@" and does not begin with "HTTP" or "FILE" (after trimming, any case).
    static bool IsMailAddress(const QString& address);
    // "mailto:" in front, unless the address already begins with it.
    static QString MailTarget(const QString& address);

    void ShellOpen(const QString& target);
    void StartBrowser(const QString& address);
    // Counts a visit on the list's current row, then opens it.
    void VisitBookmark(bool newWindow);
    // The same for the current row of any list of bookmarks (the tray opens rows by id).
    void VisitRow(ResultSet& list, bool newWindow);
    // Opens an address as stored, without counting.
    void LaunchAddress(const QString& address);

    enum class Flag { Marked, Subscribed };
    void BrowseFlagged(Flag kind);

    // The browse commands of the menus.
    void myDBGridDblClick();
    void Browsebookmarkinnewbrowser1Click();
    void Browsebookmarkincurrentbrowser1Click();
    void Browseallbookmarksselected1Click();
    void Browseallbookmarksinthesubcategory2Click();
    void BrowseBookmarksMarked1Click();
    void dz_menuClick();

private:
    Tjxqmr_main& w_;
    Launcher& launcher_;
};

}  // namespace varnelo
