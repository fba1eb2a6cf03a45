#pragma once
// What the window hands its commands instead of itself: the dialog host,
// the session, the library view, the connection, the launcher, and the few controls and
// steps of the window's other parts that a command touches.
#include <QPointer>
#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace varnelo {

class BookmarkCommands;
class BookmarkDialog;
class Connection;
class DialogHost;
class LibraryView;
class NameInputDialog;
class Launcher;
class Registry;
class SearchDialog;
struct LastSearch;
class SessionController;
class TrayController;
class VisitCommands;

class CommandContext {
public:
    // Filled by the window as it makes its parts; the commands only read them.
    struct Parts {
        QWidget* window = nullptr;  // dialogs open over it
        DialogHost* dialogs = nullptr;
        SessionController* session = nullptr;
        LibraryView* library = nullptr;
        Connection* db = nullptr;
        Launcher* launcher = nullptr;
        Registry* registry = nullptr;
        LastSearch* lastSearch = nullptr;  // what the last search asked for
        // The dialogs are made when first asked for.
        std::function<SearchDialog*()> searchDialog;
        std::function<BookmarkDialog*()> bookmarkDialog;
        NameInputDialog* nameDialog = nullptr;  // the one-line input dialog of renames
        BookmarkCommands* bookmarkCommands = nullptr;
        VisitCommands* visitCommands = nullptr;
        QToolButton* addButton = nullptr;
        QToolButton* editButton = nullptr;
        QToolButton* searchButton = nullptr;
        std::function<bool()> newBrowserWindow;   // "Browse In New Window" is checked
        std::function<void()> leaveFillFormMode;  // back to the normal window, when in fill-form mode
        std::function<void()> rebuildTray;        // the tray menu drawn again from the store
        std::function<void()> fillTraySearchResult;
        std::function<void()> applyViewSettings;  // colours, fonts and columns of the view settings shown
        TrayController* tray = nullptr;
    };
    Parts parts;

    QWidget& window() const { return *parts.window; }
    DialogHost& dialogs() const { return *parts.dialogs; }
    SessionController& session() const { return *parts.session; }
    LibraryView& library() const { return *parts.library; }
    Connection& db() const { return *parts.db; }
    Launcher& launcher() const { return *parts.launcher; }
    Registry& registry() const { return *parts.registry; }
    LastSearch& lastSearch() const { return *parts.lastSearch; }
    SearchDialog* searchDialog() const { return parts.searchDialog(); }
    BookmarkDialog* bookmarkDialog() const { return parts.bookmarkDialog(); }
    NameInputDialog* nameDialog() const { return parts.nameDialog; }
    BookmarkCommands* bookmarkCommands() const { return parts.bookmarkCommands; }
    VisitCommands* visitCommands() const { return parts.visitCommands; }
    QToolButton* addButton() const { return parts.addButton; }
    QToolButton* editButton() const { return parts.editButton; }
    QToolButton* searchButton() const { return parts.searchButton; }
    bool newBrowserWindow() const { return parts.newBrowserWindow(); }
    void leaveFillFormMode() const { parts.leaveFillFormMode(); }
    void rebuildTray() const { parts.rebuildTray(); }
    void fillTraySearchResult() const { parts.fillTraySearchResult(); }
    void applyViewSettings() const { parts.applyViewSettings(); }
    TrayController& tray() const { return *parts.tray; }
};

}  // namespace varnelo
