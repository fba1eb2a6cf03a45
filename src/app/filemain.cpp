/*
 * Builds the frameless main window and runs its start-up. The constructor makes the result sets on
 * connection A1, the controls, the menus and the commands, then applies settings, lays out the
 * installation, opens the database and reads the common settings, and last creates the dialogs
 * unless the program has already ended. The first showing queues FormActivate and then
 * FormFirstResize once: they fill the user box, run the first-start steps and select a user.
 * Message boxes, dialogs and file choices go through services_.interaction, with "Always On Top"
 * lifted for as long as they are up. EndProgram does not quit the application: it marks the window
 * as ended, hides it and emits programEnded with the exit code.
 */
#include "app/filemain.h"

#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/gridmenu.h"
#include "app/imagelist.h"
#include "app/installation.h"
#include "app/subcategorybar.h"
#include "app/titlestrip.h"
#include "editing/add.h"
#include "editing/diag.h"
#include "platform/inifile.h"
#include "platform/launcher.h"
#include "platform/registry.h"
#include "search/fiel_query.h"
#include "search/searchcommand.h"
#include "store/resultset.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace varnelo {
namespace {

// FirstStartActions reads the "newuser" value under this key and writes it here.
const QString kRegistryKey = QStringLiteral("software\\varnelo\\reg");
// FormFirstResize selects this user when the last user is not in the box.
const QString kAdministrator = QStringLiteral("ADMINISTER");
// Tab data marking the search result tab. A tab without data converts to 0, so only tabs given
// this mark match.
constexpr int kResultTabMark = 1;

// This helper appends the file name directly, so the folder must already end in a separator, as
// programFolder does wherever it is joined below.
QString settingsPath(const QString& folder)
{
    return folder + QString::fromLatin1(kSettingsFile);
}

// Auto-raise keeps the 27 by 28 button flat until the pointer is over it, and the icon is drawn at
// 22 by 22.
QToolButton* flatButton(QWidget* parent, const QString& name, Picture picture, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(PictureIcon(picture));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(27, 28);
    b->setToolTip(hint);
    return b;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

// The order matters here. CreateControls builds the grid over urlQuery, and the menus need jxtool.
// The grid menu must exist before settings reach SetAlwaysOnTop, which checks grid_top.
// CreateStartWindows comes last because FormCreate may already have ended the program.
Tjxqmr_main::Tjxqmr_main(const MainServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), services_(services)
{
    setObjectName(QStringLiteral("jxqmr_main"));
    CreateDataObjects();
    CreateControls();
    CreateToolMenu();
    CreateGridMenu();
    CreateCommands();
    ApplyViewSettings();
    FormCreate();
    CreateTrayMenu();
    CreateStartWindows();
}

// --- creation --------------------------------------------------------------------------------

void Tjxqmr_main::CreateDataObjects()
{
    // All five result sets share connection A1. The bookmark and user table descriptions go only
    // to the sets that use those tables, and no statement runs here.
    urlQuery = new ResultSet(A1, TableInfo::bookmarks(), this);
    mainQuery = new ResultSet(A1, {}, this);
    childquery = new ResultSet(A1, {}, this);
    updateQuery = new ResultSet(A1, TableInfo::bookmarks(), this);
    ADOTable1 = new ResultSet(A1, TableInfo::users(), this);
    urlQuery->setObjectName(QStringLiteral("urlQuery"));
    mainQuery->setStatement(CategoryListStatement());
    childquery->setStatement(SubcategoryListStatement());
    // Later, FillUserBox takes only the qmruser column of this statement for the user box.
    ADOTable1->setStatement(QStringLiteral("select qmruser, qmrpassword from dl_table"));
    PrepareInitialUrlQuery(*urlQuery);
}

void Tjxqmr_main::CreateControls()
{
    titleStrip = new TitleStrip(this);
    setMouseTracking(true);
    resize(318, 409);
    // This move centres the window on the primary screen's free area. Example: a free centre of
    // (959, 519) less the window's own centre of (158, 204) moves it to (801, 315).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowIcon(PictureIcon(Picture::Program));
    SetCaption(QString::fromLatin1(kVersionLabel));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Current User"));
    ComboBox1->setFont(QFont(QStringLiteral("Arial"), 10));
    ComboBox1->setMinimumWidth(96);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    jxadd = flatButton(Panel1, QStringLiteral("jxadd"), Picture::Add, QStringLiteral("Add Bookmark"));
    jxdel = flatButton(Panel1, QStringLiteral("jxdel"), Picture::Delete, QStringLiteral("Del Bookmarks"));
    jxedit = flatButton(Panel1, QStringLiteral("jxedit"), Picture::Edit, QStringLiteral("Edit Bookmark"));
    jxquery = flatButton(Panel1, QStringLiteral("jxquery"), Picture::Search, QStringLiteral("Search Bookmarks"));
    jxtool = flatButton(Panel1, QStringLiteral("jxtool"), Picture::Tools, QStringLiteral("Menu"));
    jxexit = flatButton(Panel1, QStringLiteral("jxexit"), Picture::Exit, QStringLiteral("Exit"));
    jxtool->setPopupMode(QToolButton::InstantPopup);
    jxtool->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));

    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(3, 2, 2, 2);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(ComboBox1, 1);
    panelLayout->addSpacing(3);
    // The buttons follow the combo box from left to right in this order, and the stretch factor of
    // 1 gives the combo box all the spare width.
    for (QToolButton* b : {jxadd, jxdel, jxedit, jxquery, jxtool, jxexit})
        panelLayout->addWidget(b);

    Tab95 = new CategoryTabs(this);
    Tab95->setObjectName(QStringLiteral("Tab95"));
    PageScroller1 = new SubcategoryBar(this);
    PageScroller1->setObjectName(QStringLiteral("PageScroller1"));
    // The sub-category bar and the grid start hidden.
    ToolBar1 = PageScroller1->toolBar();
    PageScroller1->hide();
    myDBGrid = new BookmarkGrid(*urlQuery, this);
    myDBGrid->setObjectName(QStringLiteral("myDBGrid"));
    myDBGrid->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);  // a border to take hold of for resizing
    layout->setSpacing(0);
    layout->addWidget(titleStrip);
    layout->addWidget(Panel1);
    layout->addWidget(Tab95);
    layout->addWidget(PageScroller1);
    layout->addWidget(myDBGrid, 1);
    // Because the grid already takes the stretch, this zero stretch adds no space while the grid
    // is visible.
    layout->addStretch(0);

    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, &Tjxqmr_main::ComboBox1Change));
    connect(Tab95, &CategoryTabs::currentChanged, this, Guarded(this, &Tjxqmr_main::ShowCategory));
    connect(PageScroller1, &SubcategoryBar::buttonClicked, this, Guarded(this, &Tjxqmr_main::ShowSubcategory));
    // The rename signal carries the clicked button, so a lambda passes it on inside Guarded
    // instead of a member pointer.
    connect(PageScroller1, &SubcategoryBar::renameRequested, this,
            [this](QToolButton* b) { Guarded([this, b] { RenameSubcategory(b); })(); });
    connect(urlQuery, &ResultSet::recordChanged, this, Guarded(this, &Tjxqmr_main::urlDataSourceDataChange));
    connect(myDBGrid, &BookmarkGrid::rowDoubleClicked, this, Guarded(this, &Tjxqmr_main::myDBGridDblClick));
    connect(jxexit, &QToolButton::clicked, this, Guarded(this, &Tjxqmr_main::jxexitClick));
    connect(jxquery, &QToolButton::clicked, this, Guarded(this, &Tjxqmr_main::jxqueryClick));
    connect(titleStrip, &TitleStrip::buttonClicked, this, Guarded(this, &Tjxqmr_main::CaptionButton1Click));
}

void Tjxqmr_main::CreateToolMenu()
{
    setMenu = new QMenu(this);
    setMenu->setObjectName(QStringLiteral("setMenu"));

    // Browseie is the submenu's own action, so enabling or disabling it in setMenuPopup covers the
    // whole submenu.
    QMenu* browse = setMenu->addMenu(QStringLiteral("Browse Bookmarks"));
    Browseie = browse->menuAction();
    Browseie->setObjectName(QStringLiteral("Browseie"));
    Browsebookmarkinnewbrowser1 = menuItem(browse, QStringLiteral("Browsebookmarkinnewbrowser1"),
                                           QStringLiteral("Browse bookmark in new browser"));
    Browsebookmarkincurrentbrowser1 = menuItem(browse, QStringLiteral("Browsebookmarkincurrentbrowser1"),
                                               QStringLiteral("Browse bookmark in current browser"));
    browse->addSeparator();
    Browseallbookmarksselected1 = menuItem(browse, QStringLiteral("Browseallbookmarksselected1"),
                                           QStringLiteral("Browse all bookmarks selected"));
    Browseallbookmarksinthesubcategory2 = menuItem(browse, QStringLiteral("Browseallbookmarksinthesubcategory2"),
                                                   QStringLiteral("Browse all bookmarks in the subcategory"));
    browse->addSeparator();
    BrowseBookmarksMarked1 =
        menuItem(browse, QStringLiteral("BrowseBookmarksMarked1"), QStringLiteral("Browse Bookmarks Marked"));
    dz_menu = menuItem(browse, QStringLiteral("dz_menu"), QStringLiteral("Browse Bookmarks Subscribed "));

    setMenu->addSeparator();
    QMenu* tools = setMenu->addMenu(QStringLiteral("Tools"));
    N6 = tools->menuAction();
    N6->setObjectName(QStringLiteral("N6"));
    gl_menu = menuItem(tools, QStringLiteral("gl_menu"), QStringLiteral("User  Management"));
    WizardForNewUser1 = menuItem(tools, QStringLiteral("WizardForNewUser1"), QStringLiteral("Wizard For New User"));
    tools->addSeparator();
    QMenu* exchange = tools->addMenu(QStringLiteral("Import && Export"));
    sj_menu = exchange->menuAction();
    sj_menu->setObjectName(QStringLiteral("sj_menu"));
    ImportBookmarksfromIEFavorites1 = menuItem(exchange, QStringLiteral("ImportBookmarksfromIEFavorites1"),
                                               QStringLiteral("Import from IE Favorites"));
    ImportBookmarksfromIEB1 = menuItem(exchange, QStringLiteral("ImportBookmarksfromIEB1"),
                                       QStringLiteral("Import from IE Bookmark HTML File"));
    ImportfromASCIITextFile1 =
        menuItem(exchange, QStringLiteral("ImportfromASCIITextFile1"), QStringLiteral("Import from ASCII Text File"));
    exchange->addSeparator();
    ExporttoIEBookmarks1 =
        menuItem(exchange, QStringLiteral("ExporttoIEBookmarks1"), QStringLiteral("Export to ASCII Text or HTML File"));
    QMenu* backup = tools->addMenu(QStringLiteral("Backup && R&estore"));
    BackupRestore = backup->menuAction();
    BackupRestore->setObjectName(QStringLiteral("BackupRestore"));
    BackupAllUsersBookmarksandSettingtoFile1 =
        menuItem(backup, QStringLiteral("BackupAllUsersBookmarksandSettingtoFile1"),
                 QStringLiteral("Backup All Users' Bookmarks"));
    menu_restore = menuItem(backup, QStringLiteral("menu_restore"), QStringLiteral("Restore All Users' Bookmarks"));
    tools->addSeparator();
    EditIEShortcutMenu1 =
        menuItem(tools, QStringLiteral("EditIEShortcutMenu1"), QStringLiteral("Edit IE Shortcut Menu"));
    fl_menu = menuItem(tools, QStringLiteral("fl_menu"), QStringLiteral("Edit Bookmark C&ategory"));
    setup_menu = menuItem(tools, QStringLiteral("setup_menu"), QStringLiteral("Preferences"));

    CloseSearchResulr1 =
        menuItem(setMenu, QStringLiteral("CloseSearchResulr1"), QStringLiteral("Cl&ose Search Result"));
    setMenu->addSeparator();
    set_top = menuItem(setMenu, QStringLiteral("set_top"), QStringLiteral("Always On Top"));
    menu_auto = menuItem(setMenu, QStringLiteral("menu_auto"), QStringLiteral("Next Auto Login"));
    menu_isnewwindow = menuItem(setMenu, QStringLiteral("menu_isnewwindow"), QStringLiteral("Browse In New Window"));
    setMenu->addSeparator();
    homepage_menu = menuItem(setMenu, QStringLiteral("homepage_menu"), QStringLiteral("Varnelo Homepage"));
    help_menu = menuItem(setMenu, QStringLiteral("help_menu"), QStringLiteral("Help..."));
    about_menu = menuItem(setMenu, QStringLiteral("about_menu"), QStringLiteral("About..."));

    // These three items are toggles, and SetMenuCheck also draws a check-mark icon. "Browse In New
    // Window" starts checked.
    for (QAction* a : {set_top, menu_auto, menu_isnewwindow})
        a->setCheckable(true);
    SetMenuCheck(menu_isnewwindow, true);

    // The tool button opens this menu as soon as it is pressed, and setMenuPopup updates the items
    // before each opening.
    jxtool->setMenu(setMenu);
    connect(setMenu, &QMenu::aboutToShow, this, Guarded(this, &Tjxqmr_main::setMenuPopup));
    connect(set_top, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::set_topClick));
    connect(menu_auto, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::menu_autoClick));
    connect(menu_isnewwindow, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::menu_isnewwindowClick));
}

// Creation: program folder, installation when missing, the connection, the common settings.
void Tjxqmr_main::FormCreate()
{
    // Without a system tray, trayIcon stays null, and changeEvent and EndProgram check for that.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = new QSystemTrayIcon(PictureIcon(Picture::Program), this);
        trayIcon->setToolTip(QStringLiteral("Right click it to open bookmarks menu"));
        trayIcon->show();
    }
    programFolder = services_.programFolder;
    helpFolder = programFolder + QStringLiteral("help/");

    // The database is opened only when laying out the installation succeeded. Either failure is
    // shown, and the settings are still read afterwards.
    if (Status st = LayOutInstallation(programFolder); !st.ok())
        HandleError(st.message());
    else if (Status open = A1.open(programFolder + QStringLiteral("database.mdb")); !open.ok())
        HandleError(open.message());

    LoadCommonSettings();
}

void Tjxqmr_main::CreateStartWindows()
{
    // CheckBrowser may have ended the program during FormCreate. In that case no dialog is made.
    if (ended_)
        return;
    myquery = new Tmyquery(this);
    myquery->LoadEngines(programFolder + QStringLiteral("search.ini"));
    // Its messages stand 10 pixels right of the window and 15 below the dialog's top.
    myquery->showError = [this](const QString& text) {
        // The vertical offset is measured from the main window's frame top. Example: with the
        // window at 100 and the dialog at 180, the offset is 95, which puts the message at 195, 15
        // below the dialog.
        ShowMessageAt(text, MessageKind::Error, 10, myquery->frameGeometry().top() - frameGeometry().top() + 15);
    };
    myaddedit = new Tmyaddedit(*this);
    mydiag = new Tmydiag(this);
}

void Tjxqmr_main::LoadCommonSettings()
{
    Result<IniFile> ini = IniFile::load(settingsPath(programFolder));
    // If the file cannot be loaded, the method stops here, and common keeps its earlier values.
    if (!ini.ok()) {
        HandleError(ini.message());
        return;
    }
    common = CommonSettings::read(ini.value());
    currentUser = common.lastUser;
    SetAlwaysOnTop(common.alwaysOnTop);
    browserPath = common.browser;
    // A browser path that is empty or not a file starts a search. If nothing is found,
    // CheckBrowser ends the program and the rest is skipped.
    if (browserPath.isEmpty() || !QFileInfo(browserPath).isFile()) {
        if (!CheckBrowser())
            return;
    }
    // The saved folder and the current folder are compared without case. Only a difference
    // registers the browser entries and the toolbar band and shows the band.
    if (common.lastDirectory.toUpper() != programFolder.toUpper()) {
        RegisterBrowserEntries();
        RegisterToolbarBand();
        ShowToolbarBand();
    }
}

// --- shared helpers ----------------------------------------------------------------------------

// While "Always On Top" is on, boxes and dialogs lift it for as long as they are up.
Tjxqmr_main::TopmostLifted::TopmostLifted(Tjxqmr_main& window)
    : window_(window), lifted_(window.set_top && window.set_top->isChecked())
{
    if (lifted_)
        window_.SetTopmost(false);
}

Tjxqmr_main::TopmostLifted::~TopmostLifted()
{
    if (lifted_)
        window_.SetTopmost(true);
}

QMessageBox::StandardButton Tjxqmr_main::ShowMessageAt(const QString& text, MessageKind kind, int dx, int dy,
                                                       QMessageBox::StandardButtons buttons)
{
    const TopmostLifted lifted(*this);
    MessageRequest request;
    request.text = text;
    request.kind = kind;
    request.buttons = buttons;
    // The message is placed by an offset from the window frame's top-left corner, not from the
    // screen.
    request.position = frameGeometry().topLeft() + QPoint(dx, dy);
    return services_.interaction->showMessage(this, request);
}

// dialogShown stays true for the whole dialog. Topmost is restored when the inner scope ends,
// before the flag is cleared.
int Tjxqmr_main::ShowModalDialog(QDialog* dialog)
{
    dialogShown = true;
    int result;
    {
        const TopmostLifted lifted(*this);
        result = services_.interaction->runDialog(dialog);
    }
    dialogShown = false;
    return result;
}

QString Tjxqmr_main::ChooseOpenFile(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return services_.interaction->chooseOpenFile(this, request);
}

QString Tjxqmr_main::ChooseSaveFile(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return services_.interaction->chooseSaveFile(this, request);
}

QString Tjxqmr_main::ChooseFolder(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return services_.interaction->chooseFolder(this, request);
}

std::unique_ptr<ProgressReport> Tjxqmr_main::StartProgress(const QString& title, const QString& label)
{
    return services_.interaction->startProgress(this, title, label);
}

void Tjxqmr_main::HandleError(const QString& message)
{
    // Every error goes through this method and appears 5 pixels right of and 55 below the window
    // frame's top-left corner.
    ShowMessageAt(message, MessageKind::Error, 5, 55);
}

// Only the add button and four menu items follow `on`. Delete, edit, search and the category item
// are always turned off here. The grid menu copies the buttons' states, so after this only
// grid_add can be on.
void Tjxqmr_main::SetCommandsEnabled(bool on)
{
    for (QAction* a : {gl_menu, sj_menu, setup_menu, dz_menu})
        a->setEnabled(on);
    jxadd->setEnabled(on);
    // The list's record change enables these once rows are shown.
    for (QToolButton* b : {jxdel, jxedit, jxquery})
        b->setEnabled(false);
    fl_menu->setEnabled(false);
    gridMenu->grid_add->setEnabled(jxadd->isEnabled());
    gridMenu->grid_del->setEnabled(jxdel->isEnabled());
    gridMenu->grid_edit->setEnabled(jxedit->isEnabled());
    gridMenu->grid_dz->setEnabled(jxedit->isEnabled());
}

void Tjxqmr_main::SetMenuCheck(QAction* action, bool checked)
{
    action->setChecked(checked);
    action->setIcon(checked ? PictureIcon(Picture::CheckMark) : QIcon());
}

void Tjxqmr_main::SetTopmost(bool topmost)
{
    // Once the native window exists, an unchanged flag is skipped. Before that, the flag is always
    // set, so start-up settings apply.
    if (testAttribute(Qt::WA_WState_Created) && windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        show();  // changing the flags hides a shown window
}

void Tjxqmr_main::BringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    // When a modal dialog is up, that dialog is raised and activated instead, so it stays in front
    // of the main window.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = this;
    target->raise();
    target->activateWindow();
}

bool Tjxqmr_main::LoggedIn() const
{
    // Being logged in is read from the add button, which only SetCommandsEnabled(on) turns on
    // here.
    return jxadd->isEnabled();
}

int Tjxqmr_main::ResultTabIndex() const
{
    // This search returns the first tab carrying the mark, or -1 when there is none.
    for (int i = 0; i < Tab95->count(); ++i)
        if (Tab95->tabData(i).toInt() == kResultTabMark)
            return i;
    return -1;
}

int Tjxqmr_main::AddResultTab()
{
    // An existing result tab is reused, so this method never adds a second one.
    int index = ResultTabIndex();
    if (index < 0) {
        index = Tab95->addTab(QString::fromLatin1(kResultTabCaption));
        Tab95->setTabData(index, kResultTabMark);
    }
    return index;
}

bool Tjxqmr_main::ResultTabSelected() const
{
    const int result = ResultTabIndex();
    // This is false when there is no result tab, because the -1 from the search is rejected before
    // comparing with the current index.
    return result >= 0 && result == Tab95->currentIndex();
}

void Tjxqmr_main::SetCaption(const QString& text)
{
    // setWindowTitle names the window for the task bar, while the title strip shows the same text
    // inside the window.
    setWindowTitle(text);  // the task bar's name for the window
    titleStrip->setCaption(text);
}

// The window draws its own title, so its edges resize it: the desktop is asked to do it.
namespace {
constexpr int kResizeBorder = 4;

// Each edge within 4 pixels of the point is reported, and corners give two. Example: on a 318-wide
// window, x = 315 reaches 314 and gives the right edge, and y = 2 adds the top.
Qt::Edges edgesAt(const QWidget* w, const QPoint& at)
{
    Qt::Edges edges;
    if (at.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (at.x() >= w->width() - kResizeBorder)
        edges |= Qt::RightEdge;
    if (at.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (at.y() >= w->height() - kResizeBorder)
        edges |= Qt::BottomEdge;
    return edges;
}
}  // namespace

void Tjxqmr_main::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(this, event->position().toPoint());
    // Only a left press on an edge asks the desktop to resize, and only when a native window
    // exists. The event is passed on in every case.
    if (event->button() == Qt::LeftButton && edges && windowHandle())
        windowHandle()->startSystemResize(edges);
    QWidget::mousePressEvent(event);
}

void Tjxqmr_main::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(this, event->position().toPoint());
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // The top-left and bottom-right corners get the falling diagonal cursor, the other two corners
    // the rising one, and plain edges a straight cursor.
    setCursor(horizontal && vertical
                  ? ((edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                         ? Qt::SizeFDiagCursor
                         : Qt::SizeBDiagCursor)
              : horizontal ? Qt::SizeHorCursor
              : vertical   ? Qt::SizeVerCursor
                           : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

// --- first showing -----------------------------------------------------------------------------

void Tjxqmr_main::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstShowQueued_) {
        // (a) must have filled the user box before (b) uses it; both run once the window is up.
        firstShowQueued_ = true;
        // firstShowQueued_ makes this happen on the first showing only. The zero-delay timer runs
        // the two steps after the show event returns, in this order.
        QTimer::singleShot(0, this, Guarded([this] {
                               FormActivate();
                               FormFirstResize();
                           }));
    }
}

void Tjxqmr_main::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a minimize after the first showing, with a tray icon present, is handled. The handler
    // is queued so that the state change completes first.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && mainWindowShown && trayIcon)
        QTimer::singleShot(0, this, Guarded(this, &Tjxqmr_main::AppEvents1Minimize));
}

void Tjxqmr_main::FormActivate()
{
    // After FormFirstResize sets initialised, later activations return here at once.
    if (initialised)
        return;
    mainWindowShown = true;
    // addIcon is a one-time request, cleared once the band has been shown.
    if (common.addIcon) {
        ShowToolbarBand();
        common.addIcon = false;
    }
    SetCommandsEnabled(false);
    FillUserBox();
    // SelectUserEntry leaves the box with no selection when the last user is not in it.
    SelectUserEntry(currentUser);
}

void Tjxqmr_main::FormFirstResize()
{
    if (initialised || ended_)
        return;
    // initialised is set before the first-start steps, so an activation caused by their dialogs
    // does not run FormActivate again.
    initialised = true;
    FirstStartActions();
    // When neither the last user nor "ADMINISTER" is found, the index stays -1.
    if (ComboBox1->currentIndex() < 0)
        SelectUserEntry(kAdministrator);
    // This call is made directly because QComboBox emits activated only for a choice the user
    // makes, not for setCurrentIndex.
    ComboBox1Change();
}

void Tjxqmr_main::FillUserBox()
{
    QStringList users;
    // When the database is closed, the list stays empty and the status counts as success. The
    // users table is closed either way.
    const Status st = A1.isOpen() ? FillListFromColumn(users, *ADOTable1, QStringLiteral("qmruser")) : Status();
    ADOTable1->close();
    ComboBox1->clear();
    ComboBox1->addItems(users);
    // The box is left with no selection, and the caller chooses the entry.
    ComboBox1->setCurrentIndex(-1);
    if (!st.ok())
        HandleError(st.message());
}

void Tjxqmr_main::SelectUserEntry(const QString& user)
{
    // MatchFixedString matches the whole text without case. No match gives -1, which clears the
    // selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(user, Qt::MatchFixedString));
}

void Tjxqmr_main::FirstStartActions()
{
    Registry& registry = *services_.registry;
    // A missing value counts as "0", and so does text that is not a number, so either case offers
    // the wizard.
    const QString newUser = registry.readString(kRegistryKey, QStringLiteral("newuser")).value_or(QStringLiteral("0"));
    if (newUser.trimmed().toInt() == 0) {
        const QString created = RunNewUserWizard();
        // An empty name means no user was created, and the last user is selected again.
        if (!created.isEmpty()) {
            FillUserBox();
            SelectUserEntry(created.trimmed());
        } else {
            SelectUserEntry(currentUser);
        }
    }
    // "1" is written whatever the wizard gave, so the wizard is offered only once.
    if (Status st = registry.writeString(kRegistryKey, QStringLiteral("newuser"), QStringLiteral("1")); !st.ok())
        HandleError(st.message());
}

bool Tjxqmr_main::CheckBrowser()
{
    const QString found = services_.launcher->findBrowser(programFolder + QStringLiteral("readme_update.htm"));
    // An empty result means no browser was found.
    if (!found.isEmpty()) {
        browserPath = found;
        return true;
    }
    ShowMessageAt(QStringLiteral("Browser has not been Installed or\r\r\"readme_update.htm\" File has been "
                                 "destroyed\r\rApplication Will be Terminated!"),
                  MessageKind::Error, 5, 55);
    // Exit code 1 ends the program, and the false return tells the caller to stop.
    EndProgram(1);
    return false;
}

// --- tool menu ---------------------------------------------------------------------------------

void Tjxqmr_main::setMenuPopup()
{
    // Before each opening, the menu shows items according to state: closing the search result only
    // when a result tab exists, the login-only items only while logged in, browsing only when
    // there are tabs, and backup only when a user is selected.
    CloseSearchResulr1->setVisible(ResultTabIndex() >= 0);
    menu_auto->setVisible(jxadd->isEnabled());
    EditIEShortcutMenu1->setVisible(jxadd->isEnabled());
    Browseie->setEnabled(Tab95->count() > 0);
    BackupRestore->setEnabled(ComboBox1->currentIndex() >= 0);
}

void Tjxqmr_main::set_topClick()
{
    SetAlwaysOnTop(!common.alwaysOnTop);
}

void Tjxqmr_main::SetAlwaysOnTop(bool on)
{
    common.alwaysOnTop = on;
    SetMenuCheck(set_top, on);
    SetMenuCheck(gridMenu->grid_top, on);
    SetTopmost(on);
}

void Tjxqmr_main::menu_autoClick()
{
    // This toggle changes only the flag in memory and the check mark.
    autoLogin = !autoLogin;
    SetMenuCheck(menu_auto, autoLogin);
}

void Tjxqmr_main::menu_isnewwindowClick()
{
    // By the time this runs, triggered has already flipped the checked state. The call only
    // redraws the check-mark icon to match.
    SetMenuCheck(menu_isnewwindow, menu_isnewwindow->isChecked());
}

// --- settings, exit and the end ----------------------------------------------------------------

void Tjxqmr_main::jxexitClick()
{
    // Settings and the engine choice are saved only while logged in, but the exchange file is
    // removed in every case.
    if (LoggedIn()) {
        LeaveFillFormMode();
        Check(SaveSettings());
        SaveEngineSelection();
    }
    QFile::remove(programFolder + QStringLiteral("exchange_bookmark.txt"));
    EndProgram(0);
}

void Tjxqmr_main::EndProgram(int exitCode)
{
    // ended_ stops CreateStartWindows and FormFirstResize from doing anything after this point.
    ended_ = true;
    exitCode_ = exitCode;
    hide();
    if (trayIcon)
        trayIcon->hide();
    emit programEnded(exitCode);
}

void Tjxqmr_main::FormDestroy()
{
    // result.ini is kept only while existIcon is set.
    if (!common.existIcon)
        QFile::remove(programFolder + QStringLiteral("result.ini"));
}

// --- steps of features still to come -------------------------------------------------------------

void Tjxqmr_main::RegisterBrowserEntries() {}
void Tjxqmr_main::RegisterToolbarBand() {}
void Tjxqmr_main::ShowToolbarBand() {}
QString Tjxqmr_main::RunNewUserWizard()
{
    return {};
}
void Tjxqmr_main::LeaveFillFormMode() {}

// --- search ------------------------------------------------------------------------------------

void Tjxqmr_main::SaveEngineSelection()
{
    // The engine choice is written to the same search.ini that CreateStartWindows loaded the
    // engines from.
    Check(myquery->SaveEngineSelection(programFolder + QStringLiteral("search.ini")));
}

void Tjxqmr_main::jxqueryClick()
{
    // A temporary SearchCommand over this window carries out the search click.
    SearchCommand(*this).jxqueryClick();
}

}  // namespace varnelo
