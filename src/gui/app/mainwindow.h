#pragma once
// The main window: owns the connection, the data objects, the view state and the start
// windows, and wires the subsystems together. Their behaviour lives in their own folders.
#include "core/search/listqueries.h"
#include "core/settings/commonsettings.h"
#include "core/store/connection.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/interaction.h"
#include "gui/mainwindow/commandactions.h"
#include "gui/widgets/pictures.h"
#include "gui/widgets/viewlook.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QToolButton;

namespace varnelo {

class AutomationCommands;
class BookmarkEditCommands;
class BrowserMenuCommands;
class InstanceChannel;
class BookmarkCommands;
class CutPasteCommands;
class ShareCommands;
class UserCommands;
class BookmarkGrid;
class VisitCommands;
class CategoryTabs;
class GridMenu;
class Launcher;
class SubcategoryBar;
class TextExchangeCommands;
class ImportCommands;
class ExportCommands;
class BackupCommands;
class CategoryCommands;
class DialogHost;
class FillFormMode;
class HelpCommands;
class SessionController;
class LibraryView;
class WindowFrame;
class TitleStrip;
class Registry;
class ResultSet;
class BookmarkDialog;
class NameInputDialog;
class SearchDialog;
class TrayController;
class ToolMenu;
class TopPanel;

// What the window needs from the outside world; tests hand in their own.
struct MainServices {
    QString programFolder;  // ends in "/"
    Interaction* interaction = nullptr;
    Launcher* launcher = nullptr;
    Registry* registry = nullptr;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const MainServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- the parts it composes ------------------------------------------------------------
    // Boxes, dialogs and file choosers over the window.
    DialogHost& dialogs() const { return *dialogs_; }
    // The user box, the login and the settings.
    SessionController& session() const { return *session_; }
    // The tabs, the bar, the grid, the bookmark list and its sort.
    LibraryView& library() const { return *library_; }
    // What the window hands its commands: its parts, without itself.
    const CommandContext& commandContext() const { return context_; }

    // --- the window's own state ----------------------------------------------------------------
    // The login-dependent commands on or off (the session calls it; the row commands wait for rows).
    void setCommandsEnabled(bool on);
    void setAlwaysOnTop(bool on);
    // The view settings applied to the library view and the top panel.
    void applyViewSettings();
    void openSearch();
    // Shows the window (or its modal dialog) in front, also from the tray or the task bar.
    void bringForward();
    // The Exit command: the user's settings saved, then the run ended. Also what a request from
    // the system to end runs.
    void exitProgram();
    // Answers the clients of the program's socket ("addurl", "mysearch") from now on.
    void serveAutomation(InstanceChannel& channel);
    // Ends the run: the program's event loop stops once control returns to it.
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }
    // The first-show steps (user box, first start, login) have run, or are not wanted.
    bool firstStartDone() const { return initialised; }
    void skipFirstStart() { initialised = true; }
    // Whether the window is up (not sent to the tray).
    bool windowShown() const { return mainWindowShown; }
    void setWindowShown(bool shown) { mainWindowShown = shown; }

    // --- the tray: what its entries ask of the window --------------------------------------------
    void buildTrayMenu();
    void clearTrayMenu();
    void fillTraySearchResult();
    void openTrayBookmark(qint64 id);
    void toggleMainWindow();
    void trayIconClicked();
    void hideToTrayWhenMinimized();
    void sendToTray();

signals:
    void programEnded(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A close asked for from outside (Alt+F4, the task bar) ends the program as "Exit" does.
    void closeEvent(QCloseEvent* event) override;
    // A drop target that takes nothing: bookmarks leave the window by dragging, none come in.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // --- handlers ---------------------------------------------------------------------
    void onFirstActivation();  // first activation: user box filled, commands off
    void onFirstShown();       // first start actions, then the user switch
    void runFirstStartActions();
    bool checkBrowser();
    void prepareToolMenu();  // the tool menu's rules each time it opens
    void prepareGridMenu();  // the grid menu's rules each time it opens
    void toggleAlwaysOnTop();
    void toggleNewWindow();
    void setCaption(const QString& text);
    void leaveFillFormMode();
    void addBookmark();
    // The import entries of the tool menu, opened at `at` (the empty collection's link).
    void offerImports(const QPoint& at);
    void editBookmark();
    void openCurrent();
    void openSubscribed();
    Launcher& launcher() const { return *services_.launcher; }
    Registry& registry() const { return *services_.registry; }

    void openProgramFolder();
    void createControls();
    void createGridMenu();
    void createTray();
    void createToolMenu();
    void createStartWindows();
    SearchDialog* searchDialogMadeOnFirstUse();
    BookmarkDialog* bookmarkDialogMadeOnFirstUse();
    void loadCommonSettings();
    void endProgram(int exitCode);
    void removeResultFile();

    // The browser's fixed menu entries and the host manifests, for a new program folder.
    void registerBrowserEntries();
    // The old browser's tool bar band: nothing to do on this desktop (the extension has the button).
    void registerToolbarBand();
    void showToolbarBand();
    QString runNewUserWizard();
    void saveEngineSelection();
    void createCommands();
    void wireSession();

    MainServices services_;
    std::unique_ptr<DialogHost> dialogs_;
    CommandContext context_;  // what the commands get instead of the window
    SessionController* session_ = nullptr;
    LibraryView* library_ = nullptr;
    WindowFrame* frame_ = nullptr;  // the title strip, the edges, the stay-on-top flag
    // The buttons and entries that wait for rows in the list.
    void enableRowCommands(bool hasRows);
    // The state the enabling rules read, and their answer applied to the controls.
    UiState uiState() const;
    void applyLoginStates(const ActionStates& actions);
    void applyRowStates(const ActionStates& actions);
    void addPendingBookmark();
    // The grid's commands and the visits, each in its own folder.
    BookmarkCommands* bookmarkCommands = nullptr;
    BookmarkEditCommands* editCommands = nullptr;
    TextExchangeCommands* textCommands = nullptr;
    ImportCommands* importCommands = nullptr;
    ExportCommands* exportCommands = nullptr;
    BackupCommands* backupCommands = nullptr;
    CategoryCommands* categoryCommands = nullptr;
    VisitCommands* visitCommands = nullptr;
    CutPasteCommands* cutPasteCommands = nullptr;  // holds the paste buffer for the whole run
    ShareCommands* shareCommands = nullptr;
    UserCommands* userCommands = nullptr;
    HelpCommands* helpCommands = nullptr;  // keeps the help window between requests
    AutomationCommands* automationCommands = nullptr;
    BrowserMenuCommands* browserMenuCommands = nullptr;

    // --- data objects ---------------------------------------------------------------------
    Connection db;
    LastSearch lastSearch_;

    // --- view state -----------------------------------------------------------------------
    bool mainWindowShown = false;
    bool initialised = false;
    bool trayInIdleTime_ = false;       // while the first login runs
    FillFormMode* fillForm_ = nullptr;  // the narrow always-on-top window of the grid alone

    // --- windows and controls -----------------------------------------------------------
    SearchDialog* searchDialog = nullptr;      // made on first use
    BookmarkDialog* bookmarkDialog = nullptr;  // made on first use
    NameInputDialog* nameDialog = nullptr;

    TopPanel* topPanel = nullptr;
    GridMenu* gridMenu = nullptr;
    TrayController* trayController = nullptr;  // its menu exists even where the desktop has no tray

    ToolMenu* toolMenu = nullptr;

    bool ended_ = false;
    int exitCode_ = 0;
    bool firstShowQueued_ = false;
};

}  // namespace varnelo
