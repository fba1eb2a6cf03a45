#pragma once
// The main window: owns the connection, the data objects, the view state and the start
// windows, and wires the subsystems together. Their behaviour lives in their own folders.
#include "core/search/listqueries.h"
#include "core/settings/commonsettings.h"
#include "core/store/connection.h"
#include "gui/dialogs/interaction.h"
#include "gui/widgets/viewlook.h"

#include <QWidget>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QToolButton;

namespace varnelo {

class BookmarkEditCommands;
class BookmarkCommands;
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
class TitleStrip;
class Registry;
class ResultSet;
class BookmarkDialog;
class NameInputDialog;
class SearchDialog;
class TrayController;

inline constexpr auto kVersionLabel = "V2.06";
inline constexpr auto kResultTabCaption = "Search Result";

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

    // --- shared helpers -------------------------------------------------------------
    // A message box with its top-left corner at the window's corner plus (dx, dy).
    QMessageBox::StandardButton showMessageAt(const QString& text, MessageKind kind, int dx, int dy,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // Shows a dialog modally above the window, even while the window stays on top.
    int showModalDialog(QDialog* dialog);
    // The file dialogs, with the window's topmost state lifted like for every dialog.
    QString chooseOpenFile(const FileRequest& request);
    QString chooseSaveFile(const FileRequest& request);
    QString chooseFolder(const FileRequest& request);
    // A progress dialog over the window, for as long as the report lives.
    std::unique_ptr<ProgressReport> startProgress(const QString& title, const QString& label);
    // The application's error handler: an error box at (5, 55), and the program goes on.
    void handleError(const QString& message);
    void setCommandsEnabled(bool on);
    // A menu check shown as the check and as picture 3.
    static void setMenuCheck(QAction* action, bool checked);
    void setTopmost(bool topmost);
    class TopmostLifted {
    public:
        explicit TopmostLifted(MainWindow& window);
        ~TopmostLifted();
        TopmostLifted(const TopmostLifted&) = delete;
        TopmostLifted& operator=(const TopmostLifted&) = delete;

    private:
        MainWindow& window_;
        bool lifted_;
    };
    void bringForward();
    bool loggedIn() const;
    // The "Search Result" tab is recognised by a mark of its own, never by its caption.
    int resultTabIndex() const;
    void setCaption(const QString& text);
    // Adds the "Search Result" tab after the category tabs unless it is there; gives its index.
    int addResultTab();
    bool resultTabSelected() const;
    void setAlwaysOnTop(bool on);
    void leaveFillFormMode();
    void addBookmark();
    void editBookmark();
    void openCurrent();
    void openSubscribed();
    void buildTrayMenu();
    void clearTrayMenu();
    void fillTraySearchResult();
    void openTrayBookmark(qint64 id);
    void toggleMainWindow();
    void trayIconClicked();
    void hideToTrayWhenMinimized();
    void sendToTray();
    void openSearch();

    // --- category tabs, subcategory bar and grid ---------------------------------------------
    void fillCategoryTabs();
    void selectRememberedCategory();
    void showCategory();  // the tabs' change handler
    void buildSubcategoryButtons();
    void showSubcategory();
    void renameSubcategory(QToolButton* button);
    void closeSearchResult();
    // Builds and opens the result list for the search dialog's last kind and criteria.
    void openResultView();
    void bookmarkRowChanged();  // the list's record change
    void prepareGridMenu();
    void sortEntryChosen(QAction* item);
    void applyViewSettings();
    QString gridHint;  // the grid's hint as the program words it

    Interaction& interaction() const { return *services_.interaction; }
    Launcher& launcher() const { return *services_.launcher; }
    Registry& registry() const { return *services_.registry; }
    // The grid's commands and the visits, each in its own folder.
    BookmarkCommands* bookmarkCommands = nullptr;
    BookmarkEditCommands* editCommands = nullptr;
    TextExchangeCommands* textCommands = nullptr;
    ImportCommands* importCommands = nullptr;
    ExportCommands* exportCommands = nullptr;
    BackupCommands* backupCommands = nullptr;
    VisitCommands* visitCommands = nullptr;

    // Ends the run: the program's event loop stops once control returns to it.
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // --- handlers ---------------------------------------------------------------------
    void onFirstActivation();  // first activation: user box filled, commands off
    void onFirstShown();       // first start actions, then the user switch
    void runFirstStartActions();
    bool checkBrowser();
    void switchUser();  // the user switch
    void showLoginDialog();
    void enterUserSession();
    // Nobody logged in: caption, user box, tabs, bar, grid and list cleared.
    void enterLoggedOffState(bool emptyTrayMenu);
    void reloadSession(bool skipSave);
    void loadUserSettings();
    UserSettings collectUserSettings() const;
    void applyUserSettings(const UserSettings& settings);
    bool PasswordMatches(const QString& user, const QString& password);
    void prepareToolMenu();  // the tool menu's rules each time it opens
    void exitProgram();
    void toggleAlwaysOnTop();
    void toggleAutoLogin();
    void toggleNewWindow();
    Status saveSettings();

    // --- data objects ---------------------------------------------------------------------
    Connection db;
    ResultSet* bookmarkList = nullptr;
    ResultSet* categoryList = nullptr;
    ResultSet* subcategoryList = nullptr;
    ResultSet* scratchList = nullptr;
    ResultSet* userTable = nullptr;

    // --- view state -----------------------------------------------------------------------
    QString programFolder;
    QString currentUser;
    QString userPassword;
    bool autoLogin = false;
    bool autoOpenSubscribed = false;
    SortSetting sort;
    QString rememberedCategory, rememberedSubcategory, rememberedTitle, rememberedAddress;
    QString pendingTitle, pendingAddress;
    bool dialogShown = false;
    bool mainWindowShown = false;
    bool initialised = false;
    bool skipSaveOnce = false;
    QString browserPath;
    QString helpFolder;
    CommonSettings common;
    ViewSettings view;
    bool fillFormMode = false;
    QList<qint64> pasteBuffer;  // ids of cut or copied bookmarks

    // --- windows and controls -----------------------------------------------------------
    SearchDialog* searchDialog = nullptr;
    BookmarkDialog* bookmarkDialog = nullptr;
    NameInputDialog* nameDialog = nullptr;

    TitleStrip* titleStrip = nullptr;  // the caption and CaptionButton1
    QFrame* topPanel = nullptr;
    QComboBox* userBox = nullptr;
    QToolButton *addButton = nullptr, *deleteButton = nullptr, *editButton = nullptr, *searchButton = nullptr,
                *menuButton = nullptr, *exitButton = nullptr;
    CategoryTabs* categoryTabs = nullptr;
    SubcategoryBar* subcategoryBar = nullptr;
    QWidget* subcategoryToolBar = nullptr;
    BookmarkGrid* bookmarkGrid = nullptr;
    GridMenu* gridMenu = nullptr;
    TrayController* trayController = nullptr;  // its menu exists even where the desktop has no tray

    QMenu* toolMenu = nullptr;
    QAction *browseMenuAction = nullptr, *toolsMenuAction = nullptr, *userManagementAction = nullptr,
            *newUserWizardAction = nullptr, *importExportMenuAction = nullptr, *backupRestoreMenuAction = nullptr,
            *browserMenuEditorAction = nullptr, *categoryEditorAction = nullptr, *preferencesAction = nullptr,
            *closeResultAction = nullptr, *alwaysOnTopAction = nullptr, *autoLoginAction = nullptr,
            *newWindowAction = nullptr, *homepageAction = nullptr, *helpAction = nullptr, *aboutAction = nullptr;
    QAction *openInNewBrowserAction = nullptr, *openInCurrentBrowserAction = nullptr, *openSelectedAction = nullptr,
            *openSubcategoryAction = nullptr, *openMarkedAction = nullptr, *openSubscribedAction = nullptr;
    QAction *importFavoritesAction = nullptr, *importHtmlAction = nullptr, *importTextAction = nullptr,
            *exportAction = nullptr;
    QAction *backupAction = nullptr, *restoreAction = nullptr;

signals:
    void programEnded(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void openProgramFolder();
    void createDataObjects();
    void createControls();
    void createGridMenu();
    void createTray();
    void createToolMenu();
    void createStartWindows();
    void loadCommonSettings();
    void fillUserBox();
    void selectUserEntry(const QString& user);
    void endProgram(int exitCode);
    void removeResultFile();

    // Steps of features still to come (wizard, browser entries, toolbar band, fill-form mode).
    void registerBrowserEntries();
    void registerToolbarBand();
    void showToolbarBand();
    QString runNewUserWizard();
    void saveEngineSelection();
    void createCommands();

    MainServices services_;
    bool ended_ = false;
    int exitCode_ = 0;
    bool firstShowQueued_ = false;
};

}  // namespace varnelo
