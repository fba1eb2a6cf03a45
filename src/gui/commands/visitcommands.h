#pragma once
// Opening bookmarks: every visit is counted before the address goes to the browser or, for a
// mail address, to the mail program. Addresses always travel as one argument of a started
// program, never inside a command line.
#include <QString>

namespace varnelo {

class Launcher;
class ResultSet;
class CommandContext;

class VisitCommands {
public:
    VisitCommands(const CommandContext& window, Launcher& launcher) : c_(window), launcher_(launcher) {}

    // Contains "@" and does not begin with "HTTP" or "FILE" (after trimming, any case).
    static bool isMailAddress(const QString& address);
    // "mailto:" in front, unless the address already begins with it.
    static QString mailTarget(const QString& address);

    void shellOpen(const QString& target);
    void startBrowser(const QString& address);
    // Counts a visit on the list's current row, then opens it.
    void visitBookmark(bool newWindow);
    // The same for the current row of any list of bookmarks (the tray opens rows by id).
    void visitRow(ResultSet& list, bool newWindow);
    // Opens an address as stored, without counting.
    void launchAddress(const QString& address);

    enum class Flag { Marked, Subscribed };
    void openFlagged(Flag kind);

    // The browse commands of the menus.
    void openCurrent();
    void openInNewBrowser();
    void openInCurrentBrowser();
    void openSelected();
    void openSubcategory();
    void openMarked();
    void openSubscribed();

private:
    const CommandContext& c_;
    Launcher& launcher_;
};

}  // namespace varnelo
