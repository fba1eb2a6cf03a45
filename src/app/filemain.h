#pragma once
// The main window: owns the connection, the data objects, the view state and the start
// windows, and wires the subsystems together. Their behaviour lives in their own folders.
#include "app/interaction.h"
#include "app/settings.h"
#include "app/viewsettings.h"
#include "store/connection.h"
#include "store/listqueries.h"

#include <QWidget>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace varnelo {

class AddEditCommands;
class BookmarkCommands;
class BookmarkGrid;
class Visits;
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
class Tmyaddedit;
class Tmydiag;
class Tmyquery;

inline constexpr auto kVersionLabel = "V2.06";
inline constexpr auto kResultTabCaption = "Search Result";

// Captions of bookmark entries in the tray menu, cut to `width` characters.
QString TrayBookmarkCaption(const QString& rating, const QString& title, int width);
QString TrayResultCaption(const QString& rating, const QString& title, int width);

// What the window needs from the outside world; tests hand in their own.
struct MainServices {
    QString programFolder;  // ends in "/"
    Interaction* interaction = nullptr;
    Launcher* launcher = nullptr;
    Registry* registry = nullptr;
};

class Tjxqmr_main : public QWidget {
    Q_OBJECT
public:
    explicit Tjxqmr_main(const MainServices& services, QWidget* parent = nullptr);
    ~Tjxqmr_main() override;

    // --- shared helpers -------------------------------------------------------------
    // A message box with its top-left corner at the window's corner plus (dx, dy).
    QMessageBox::StandardButton ShowMessageAt(const QString& text, MessageKind kind, int dx, int dy,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // Shows a dialog modally above the window, even while the window stays on top.
    int ShowModalDialog(QDialog* dialog);
    // The file dialogs, with the window's topmost state lifted like for every dialog.
    QString ChooseOpenFile(const FileRequest& request);
    QString ChooseSaveFile(const FileRequest& request);
    QString ChooseFolder(const FileRequest& request);
    // A progress dialog over the window, for as long as the report lives.
    std::unique_ptr<ProgressReport> StartProgress(const QString& title, const QString& label);
    // The application's error handler: an error box at (5, 55), and the program goes on.
    void HandleError(const QString& message);
    void SetCommandsEnabled(bool on);
    // A menu check shown as the check and as picture 3.
    static void SetMenuCheck(QAction* action, bool checked);
    void SetTopmost(bool topmost);
    class TopmostLifted {
    public:
        explicit TopmostLifted(Tjxqmr_main& window);
        ~TopmostLifted();
        TopmostLifted(const TopmostLifted&) = delete;
        TopmostLifted& operator=(const TopmostLifted&) = delete;

    private:
        Tjxqmr_main& window_;
        bool lifted_;
    };
    void BringForward();
    bool LoggedIn() const;
    // The "Search Result" tab is recognised by a mark of its own, never by its caption.
    int ResultTabIndex() const;
    void SetCaption(const QString& text);
    // Adds the "Search Result" tab after the category tabs unless it is there; gives its index.
    int AddResultTab();
    bool ResultTabSelected() const;
    void SetAlwaysOnTop(bool on);
    void LeaveFillFormMode();
    void jxaddClick();
    void jxeditClick();
    void myDBGridDblClick();
    void dz_menuClick();
    void BuildTrayMenu();
    void ClearTrayMenu();
    void FillTraySearchResult();
    void TrayItemClick(qint64 id);
    void PopupMenu1Popup();
    void ToggleMainWindow();
    void TrayIconClick();
    void AppEvents1Minimize();
    void CaptionButton1Click();
    void jxqueryClick();

    // --- category tabs, subcategory bar and grid ---------------------------------------------
    void FillCategoryTabs();
    void SelectRememberedCategory();
    void ShowCategory();  // the tabs' change handler
    void BuildSubcategoryButtons();
    void ShowSubcategory();
    void RenameSubcategory(QToolButton* button);
    void CloseSearchResulr1Click();
    // Builds and opens the result list for the search dialog's last kind and criteria.
    void OpenResultView();
    void urlDataSourceDataChange();  // the list's record change
    void gridMenuPopup();
    void ratingClick(QAction* item);
    void ApplyViewSettings();
    QString gridHint;  // the grid's hint as the program words it

    Interaction& interaction() const { return *services_.interaction; }
    Launcher& launcher() const { return *services_.launcher; }
    Registry& registry() const { return *services_.registry; }
    // The grid's commands and the visits, each in its own folder.
    BookmarkCommands* commands = nullptr;
    AddEditCommands* editing = nullptr;
    TextExchangeCommands* exchange = nullptr;
    ImportCommands* imports = nullptr;
    ExportCommands* exports = nullptr;
    BackupCommands* backups = nullptr;
    Visits* visits = nullptr;

    // Ends the run: the program's event loop stops once control returns to it.
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // --- handlers ---------------------------------------------------------------------
    void FormActivate();     // first activation: user box filled, commands off
    void FormFirstResize();  // first start actions, then the user switch
    void FirstStartActions();
    bool CheckBrowser();
    void ComboBox1Change();  // the user switch
    void ShowLoginDialog();
    void EnterUserSession();
    // Nobody logged in: caption, user box, tabs, bar, grid and list cleared.
    void EnterLoggedOffState(bool emptyTrayMenu);
    void ReloadSession(bool skipSave);
    void LoadUserSettings();
    UserSettings CollectUserSettings() const;
    void ApplyUserSettings(const UserSettings& settings);
    bool PasswordMatches(const QString& user, const QString& password);
    void setMenuPopup();  // the tool menu's rules each time it opens
    void jxexitClick();
    void set_topClick();
    void menu_autoClick();
    void menu_isnewwindowClick();
    Status SaveSettings();

    // --- data objects ---------------------------------------------------------------------
    Connection A1;
    ResultSet* urlQuery = nullptr;
    ResultSet* mainQuery = nullptr;
    ResultSet* childquery = nullptr;
    ResultSet* updateQuery = nullptr;
    ResultSet* ADOTable1 = nullptr;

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
    Tmyquery* myquery = nullptr;
    Tmyaddedit* myaddedit = nullptr;
    Tmydiag* mydiag = nullptr;

    TitleStrip* titleStrip = nullptr;  // the caption and CaptionButton1
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton *jxadd = nullptr, *jxdel = nullptr, *jxedit = nullptr, *jxquery = nullptr, *jxtool = nullptr,
                *jxexit = nullptr;
    CategoryTabs* Tab95 = nullptr;
    SubcategoryBar* PageScroller1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    BookmarkGrid* myDBGrid = nullptr;
    GridMenu* gridMenu = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QMenu* PopupMenu1 = nullptr;        // the tray menu; it exists even where the desktop has no tray
    QMenu* traySearchResult = nullptr;  // its "Search Result" submenu

    QMenu* setMenu = nullptr;
    QAction *Browseie = nullptr, *N6 = nullptr, *gl_menu = nullptr, *WizardForNewUser1 = nullptr, *sj_menu = nullptr,
            *BackupRestore = nullptr, *EditIEShortcutMenu1 = nullptr, *fl_menu = nullptr, *setup_menu = nullptr,
            *CloseSearchResulr1 = nullptr, *set_top = nullptr, *menu_auto = nullptr, *menu_isnewwindow = nullptr,
            *homepage_menu = nullptr, *help_menu = nullptr, *about_menu = nullptr;
    QAction *Browsebookmarkinnewbrowser1 = nullptr, *Browsebookmarkincurrentbrowser1 = nullptr,
            *Browseallbookmarksselected1 = nullptr, *Browseallbookmarksinthesubcategory2 = nullptr,
            *BrowseBookmarksMarked1 = nullptr, *dz_menu = nullptr;
    QAction *ImportBookmarksfromIEFavorites1 = nullptr, *ImportBookmarksfromIEB1 = nullptr,
            *ImportfromASCIITextFile1 = nullptr, *ExporttoIEBookmarks1 = nullptr;
    QAction *BackupAllUsersBookmarksandSettingtoFile1 = nullptr, *menu_restore = nullptr;

signals:
    void programEnded(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void CreateDataObjects();
    void CreateControls();
    void CreateGridMenu();
    void CreateTrayMenu();
    QAction* AddTrayBookmark(QMenu* menu, const QString& caption, qint64 id);
    void CreateToolMenu();
    void CreateStartWindows();
    void LoadCommonSettings();
    void FillUserBox();
    void SelectUserEntry(const QString& user);
    void EndProgram(int exitCode);
    void FormDestroy();

    // Steps of features still to come (wizard, browser entries, toolbar band, fill-form mode).
    void RegisterBrowserEntries();
    void RegisterToolbarBand();
    void ShowToolbarBand();
    QString RunNewUserWizard();
    void SaveEngineSelection();
    void CreateCommands();

    MainServices services_;
    bool ended_ = false;
    int exitCode_ = 0;
    bool firstShowQueued_ = false;
};

}  // namespace varnelo
