/*
 * Builds and runs the program's frameless main window. The constructor creates a DialogHost and a
 * SessionController, then in turn the controls, menus, commands and view settings. It then opens
 * the program folder and database, prepares the dialog context and hands the session its hooks.
 * Which commands are enabled is recomputed by passing a UiState snapshot through enabledActions.
 * The first show queues a one-time activation and login. Exit, closing the window and a failed
 * browser check all lead to endProgram, which records the exit code and emits programEnded.
 */
#include "gui/app/mainwindow.h"

#include "core/accounts/administrator.h"
#include "core/common/log.h"
#include "core/exchange/backup.h"
#include "core/install/browserregistration.h"
#include "core/install/helptopics.h"
#include "core/install/installation.h"
#include "core/platform/inifile.h"
#include "core/platform/launcher.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "gui/app/application.h"
#include "gui/commands/cutpastecommands.h"
#include "gui/commands/searchcommand.h"
#include "gui/dialogs/bookmarkdialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/commandactions.h"
#include "gui/mainwindow/fillformmode.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/mainwindow/windowframe.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/emptylibraryhint.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/pictures.h"
#include "gui/widgets/subcategorybar.h"
#include "gui/widgets/titlestrip.h"
#include "gui/widgets/toolmenu.h"
#include "gui/widgets/toppanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace varnelo {
namespace {

// The key holding the "newuser" value that runFirstStartActions reads and then sets to "1".
const QString kRegistryKey = QStringLiteral("software\\varnelo\\reg");

}  // namespace

// The order matters: session_ must exist before createControls asks it for the user box, and
// wireSession runs last because it needs library_ and nameDialog.
MainWindow::MainWindow(const MainServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), services_(services),
      dialogs_(std::make_unique<DialogHost>(*this, *services.interaction))
{
    // These lambdas read toolMenu and frame_, which are created later, so they may only be called
    // once construction has finished.
    dialogs_->setTopmostControl(
        [this] { return toolMenu->alwaysOnTopAction && toolMenu->alwaysOnTopAction->isChecked(); },
        [this](bool on) { frame_->setTopmost(on); });
    session_ = new SessionController(*this, *dialogs_, db, services.programFolder, this);
    setObjectName(QStringLiteral("mainWindow"));
    setProperty(DialogHost::kHelpTopicProperty, help::kMainWindow);
    setAcceptDrops(true);
    createControls();
    createToolMenu();
    createGridMenu();
    createCommands();
    applyViewSettings();
    openProgramFolder();
    createStartWindows();
    wireSession();
}

// The session reaches the other parts only through these.
void MainWindow::wireSession()
{
    SessionHooks hooks;
    hooks.setCommandsEnabled = [this](bool on) { setCommandsEnabled(on); };
    hooks.setCaption = [this](const QString& text) { setCaption(text); };
    hooks.clearLibrary = [this] { library_->clear(); };
    hooks.showLibrary = [this] { return library_->showAfterLogin(); };
    hooks.showRememberedPlace = [this] {
        library_->fillCategoryTabs();
        library_->selectRememberedCategory();
    };
    hooks.buildTray = [this] { buildTrayMenu(); };
    hooks.clearTray = [this] { clearTrayMenu(); };
    hooks.fillTraySearchResult = [this] { fillTraySearchResult(); };
    hooks.openSubscribed = [this] { openSubscribed(); };
    hooks.addPendingBookmark = [this] { addPendingBookmark(); };
    hooks.sort = [this] { return library_->sort(); };
    hooks.setSort = [this](const SortSetting& s) { library_->useSort(s); };
    hooks.view = [this] { return library_->view(); };
    // A new view is applied to the window at once, not just stored.
    hooks.setView = [this](const ViewSettings& v) {
        library_->view() = v;
        applyViewSettings();
    };
    session_->setHooks(std::move(hooks));
    session_->setLastSearch(&lastSearch_);
    library_->setDialogs(&lastSearch_, nameDialog);
}

// --- creation --------------------------------------------------------------------------------

void MainWindow::createControls()
{
    frame_ = new WindowFrame(*this);
    TitleStrip* titleStrip = frame_->titleStrip();
    // The window starts at 318 by 409 pixels, centred in the primary screen's free area.
    resize(318, 409);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
        // However much the window holds, it never grows past what the desktop leaves free.
        setMaximumSize(screen->availableGeometry().size());
    }
    setWindowIcon(PictureIcon(Picture::Program));
    setCaption(QString::fromLatin1(kVersionLabel));

    topPanel = new TopPanel(this);
    // The user box belongs to the session but is placed in the top panel.
    topPanel->setUserBox(session_->createUserBox(topPanel));

    library_ = new LibraryView(*this, *dialogs_, db, *session_);
    library_->setCaptionSink([this](const QString& text) { setCaption(text); });
    library_->setRowsShownSink([this](bool hasRows) { enableRowCommands(hasRows); });
    CategoryTabs* categoryTabs = library_->categoryTabs();
    SubcategoryBar* subcategoryBar = library_->subcategoryBar();
    BookmarkGrid* bookmarkGrid = library_->bookmarkGrid();

    // Top to bottom: title strip, top panel, category tabs, subcategory bar, then the grid, which
    // alone takes the spare height (stretch 1), and the empty-library hint.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);  // a border to take hold of for resizing
    layout->setSpacing(0);
    layout->addWidget(titleStrip);
    layout->addWidget(topPanel);
    layout->addWidget(categoryTabs);
    layout->addWidget(subcategoryBar);
    layout->addWidget(bookmarkGrid, 1);
    layout->addWidget(library_->emptyHint());
    layout->addStretch(0);

    connect(bookmarkGrid, &BookmarkGrid::rowDoubleClicked, this, Guarded(this, &MainWindow::openCurrent));
    connect(library_->emptyHint(), &EmptyLibraryHint::addRequested, this, Guarded(this, &MainWindow::addBookmark));
    connect(library_->emptyHint(), &EmptyLibraryHint::importRequested, this, &MainWindow::offerImports);
    connect(topPanel->exitButton, &QToolButton::clicked, this, Guarded(this, &MainWindow::exitProgram));
    connect(topPanel->searchButton, &QToolButton::clicked, this, Guarded(this, &MainWindow::openSearch));
    connect(titleStrip, &TitleStrip::buttonClicked, this, Guarded(this, &MainWindow::sendToTray));

    FillFormMode::Parts fillFormParts;
    fillFormParts.window = this;
    fillFormParts.library = library_;
    fillFormParts.toolBar = topPanel;
    fillFormParts.bookmarkDialog = [this] { return bookmarkDialogMadeOnFirstUse(); };
    fillFormParts.setAlwaysOnTop = [this](bool on) { setAlwaysOnTop(on); };
    // A reference is returned, so FillFormMode reads and writes the width stored in the session's
    // common settings directly.
    fillFormParts.formWindowWidth = [this]() -> qint64& { return session_->common().formWindowWidth; };
    fillForm_ = new FillFormMode(std::move(fillFormParts), this);
}

void MainWindow::createToolMenu()
{
    toolMenu = new ToolMenu(this);
    topPanel->menuButton->setMenu(toolMenu);
    // Visibility and enabling of the tool menu's entries are recomputed each time it opens.
    connect(toolMenu, &QMenu::aboutToShow, this, Guarded(this, &MainWindow::prepareToolMenu));
    connect(toolMenu->alwaysOnTopAction, &QAction::triggered, this, Guarded(this, &MainWindow::toggleAlwaysOnTop));
    connect(toolMenu->autoLoginAction, &QAction::triggered, session_,
            Guarded(session_, &SessionController::toggleAutoLogin));
    // The session is given these two actions for its own use.
    session_->setMenuActions(toolMenu->autoLoginAction, toolMenu->newWindowAction);
    connect(toolMenu->newWindowAction, &QAction::triggered, this, Guarded(this, &MainWindow::toggleNewWindow));
}

// Creation: program folder, installation when missing, the connection, the common settings.
void MainWindow::openProgramFolder()
{
    // The tray is created before the database is opened.
    createTray();

    // A write waiting for another program's import shows the busy cursor while it waits; the
    // wait is over once the event loop runs again.
    db.setWaitObserver([] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
    });
    // What a restore killed halfway left behind is of no use to anyone.
    RemoveStaleStagedFiles(session_->programFolder());
    // The database is opened only after the installation has been laid out; either error is
    // reported, and the common settings are still loaded.
    if (Status st = LayOutInstallation(session_->programFolder()); !st.ok())
        dialogs_->handleError(st.message());
    else if (Status open = db.open(ProgramFolder(session_->programFolder()).database()); !open.ok())
        dialogs_->handleError(open.message());

    loadCommonSettings();
}

void MainWindow::createStartWindows()
{
    // After endProgram, for example when no browser was found, no dialogs are prepared.
    if (ended_)
        return;
    context_.parts.lastSearch = &lastSearch_;
    context_.parts.searchDialog = [this] { return searchDialogMadeOnFirstUse(); };
    nameDialog = new NameInputDialog(this);
    context_.parts.nameDialog = nameDialog;
    context_.parts.bookmarkDialog = [this] { return bookmarkDialogMadeOnFirstUse(); };
}

// The search and bookmark dialogs are made when first asked for: a start that never opens them
// does not pay for them.
SearchDialog* MainWindow::searchDialogMadeOnFirstUse()
{
    // Made once and then reused, so later calls get the same dialog with the engines loaded the
    // first time.
    if (searchDialog)
        return searchDialog;
    searchDialog = new SearchDialog(this, lastSearch_);
    searchDialog->loadEngines(ProgramFolder(session_->programFolder()).searchEngines());
    // Its messages stand 10 pixels right of the window and 15 below the dialog's top.
    searchDialog->showError = [this](const QString& text) {
        dialogs_->showMessageAt(text, MessageKind::Error, 10,
                                searchDialog->frameGeometry().top() - frameGeometry().top() + 15);
    };
    return searchDialog;
}

BookmarkDialog* MainWindow::bookmarkDialogMadeOnFirstUse()
{
    // The current user is read through a lambda, so the dialog gets whoever is logged in when it
    // asks, not the user at creation.
    if (!bookmarkDialog)
        bookmarkDialog = new BookmarkDialog(*dialogs_, db, *library_->bookmarkList(), *nameDialog,
                                            [this] { return session_->currentUser(); });
    return bookmarkDialog;
}

void MainWindow::loadCommonSettings()
{
    // Nothing below runs when the common settings could not be loaded.
    if (!session_->loadCommonSettings())
        return;
    setAlwaysOnTop(session_->common().alwaysOnTop);
    const QString browserPath = session_->browserPath();
    // A browser path that is empty or not an existing file triggers a new search; if none is
    // found, checkBrowser ends the program and the registrations are skipped.
    if (browserPath.isEmpty() || !QFileInfo(browserPath).isFile()) {
        if (!checkBrowser())
            return;
    }
    // The comparison ignores case, so "C:\Varnelo" and "c:\varnelo" count as the same folder; only
    // a different folder re-registers the browser entries.
    if (session_->common().lastDirectory.toUpper() != session_->programFolder().toUpper()) {
        registerBrowserEntries();
        registerToolbarBand();
        showToolbarBand();
    }
}

// --- shared helpers ----------------------------------------------------------------------------

UiState MainWindow::uiState() const
{
    UiState s;
    s.loggedIn = session_->loggedIn();
    const ResultSet* list = library_->bookmarkList();
    // Rows count as shown only when the list is open and holds at least one record.
    s.rowsShown = list->isOpen() && list->recordCount() > 0;
    s.resultTabPresent = library_->resultTabIndex() >= 0;
    s.resultTabSelected = library_->resultTabSelected();
    s.categoryCount = library_->categoryTabs()->count();
    s.userChosen = session_->userBox()->currentIndex() >= 0;
    s.fillFormMode = fillForm_->isOn();
    // Before the cut and paste commands exist, the paste buffer counts as empty.
    s.pasteBufferEmpty = !cutPasteCommands || cutPasteCommands->buffer().ids.isEmpty();
    return s;
}

// These actions depend on being logged in; applyRowStates handles those that depend on shown rows.
void MainWindow::applyLoginStates(const ActionStates& a)
{
    toolMenu->userManagementAction->setEnabled(a.userManagement);
    toolMenu->importExportMenuAction->setEnabled(a.importExport);
    toolMenu->preferencesAction->setEnabled(a.preferences);
    toolMenu->openSubscribedAction->setEnabled(a.openSubscribed);
    topPanel->addButton->setEnabled(a.add);
    gridMenu->addBookmarkAction->setEnabled(a.add);
}

void MainWindow::applyRowStates(const ActionStates& a)
{
    topPanel->deleteButton->setEnabled(a.deleteRows);
    topPanel->editButton->setEnabled(a.edit);
    topPanel->searchButton->setEnabled(a.search);
    toolMenu->categoryEditorAction->setEnabled(a.categoryEditor);
    gridMenu->deleteAction->setEnabled(a.deleteRows);
    gridMenu->editAction->setEnabled(a.edit);
    gridMenu->subscribeAction->setEnabled(a.subscribe);
}

void MainWindow::setCommandsEnabled(bool on)
{
    // The snapshot is taken as is and only the login and row fields are overridden.
    UiState state = uiState();
    state.loggedIn = on;
    state.rowsShown = false;  // the list's record change enables the row commands once rows are shown
    const ActionStates actions = enabledActions(state);
    applyLoginStates(actions);
    applyRowStates(actions);
}

void MainWindow::bringForward()
{
    // A minimised window is restored to normal size; otherwise it is simply shown.
    if (isMinimized())
        showNormal();
    else
        show();
    // Brought back from the tray it is shown again: the tray says "Hide", a minimise goes to the tray.
    mainWindowShown = true;
    // An open modal dialog is raised in place of the window, so it stays in front of it.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = this;
    target->raise();
    target->activateWindow();
}

void MainWindow::setCaption(const QString& text)
{
    frame_->setCaption(text);
}

// --- first showing -----------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show queues the start-up work; later shows, such as coming back from the
    // tray, do not.
    if (!firstShowQueued_) {
        // (a) must have filled the user box before (b) uses it; both run once the window is up.
        firstShowQueued_ = true;
        // The zero delay runs the pair after the show has finished, once the window is on screen.
        QTimer::singleShot(0, this, Guarded([this] {
                               onFirstActivation();
                               onFirstShown();
                           }));
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted with no drop action, and moves and drops are ignored, so nothing is
    // ever dropped on the window.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A minimise while the window counts as shown and a tray icon exists is turned into hiding in
    // the tray, deferred so the state change completes first.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && mainWindowShown && trayController->hasIcon())
        QTimer::singleShot(0, this, Guarded(this, &MainWindow::hideToTrayWhenMinimized));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once the program has ended, a close goes through unchanged.
    if (ended_) {
        event->accept();
        return;
    }
    // Hiding alone would leave the program running unseen with nothing saved. When the save
    // fails the program stays, as it does for "Exit".
    event->ignore();
    Guarded(this, &MainWindow::exitProgram)();
    // ended_ is set only by endProgram; if exitProgram stopped before reaching it, the event stays
    // ignored and the window remains.
    if (ended_)
        event->accept();
}

void MainWindow::onFirstActivation()
{
    // onFirstShown sets initialised, so neither step repeats after the first login has run.
    if (initialised)
        return;
    mainWindowShown = true;
    // addIcon is a one-time request: the band is shown once and the flag is cleared.
    if (session_->common().addIcon) {
        showToolbarBand();
        session_->common().addIcon = false;
    }
    // Commands stay disabled until a login enables them.
    setCommandsEnabled(false);
    session_->fillUserBox();
    session_->selectUserEntry(session_->currentUser());
}

void MainWindow::onFirstShown()
{
    if (initialised || ended_)
        return;
    initialised = true;
    runFirstStartActions();
    // When no user is selected, the administrator entry is chosen for the login.
    if (session_->userBox()->currentIndex() < 0)
        session_->selectUserEntry(kAdministrator);
    // The first login shows the window first; the tray menu, which nobody looks at yet, is
    // drawn while the program waits for input.
    trayInIdleTime_ = true;
    session_->switchUser();
    trayInIdleTime_ = false;
}

void MainWindow::runFirstStartActions()
{
    Registry& registry = *services_.registry;
    // A missing value reads as "0", and a non-numeric one converts to 0, so in both cases the
    // wizard runs; " 1 " trims to 1 and skips it.
    const QString newUser = registry.readString(kRegistryKey, QStringLiteral("newuser")).value_or(QStringLiteral("0"));
    if (newUser.trimmed().toInt() == 0) {
        const QString created = runNewUserWizard();
        if (!created.isEmpty()) {
            session_->fillUserBox();
            session_->selectUserEntry(created.trimmed());
        } else {
            session_->selectUserEntry(session_->currentUser());
        }
    }
    // The value is set to "1" whether or not the wizard created a user, so the wizard is offered
    // only once.
    if (Status st = registry.writeString(kRegistryKey, QStringLiteral("newuser"), QStringLiteral("1")); !st.ok())
        dialogs_->handleError(st.message());
}

bool MainWindow::checkBrowser()
{
    const QString found = services_.launcher->findBrowser(ProgramFolder(session_->programFolder()).readme());
    if (!found.isEmpty()) {
        session_->setBrowserPath(found);
        return true;
    }
    dialogs_->showMessageAt(QStringLiteral("Browser has not been Installed or\r\r\"readme_update.htm\" File has been "
                                           "destroyed\r\rApplication Will be Terminated!"),
                            MessageKind::Error, 5, 55);
    // A missing browser ends the program with exit code 1.
    endProgram(1);
    return false;
}

// --- tool menu ---------------------------------------------------------------------------------

void MainWindow::prepareToolMenu()
{
    const ActionStates a = enabledActions(uiState());
    toolMenu->closeResultAction->setVisible(a.toolCloseResultVisible);
    toolMenu->autoLoginAction->setVisible(a.autoLoginVisible);
    toolMenu->browserMenuEditorAction->setVisible(a.browserMenuEditorVisible);
    toolMenu->browseMenuAction->setEnabled(a.browseMenuEnabled);
    toolMenu->backupRestoreMenuAction->setEnabled(a.backupRestoreEnabled);
}

void MainWindow::offerImports(const QPoint& at)
{
    prepareToolMenu();
    // The import and export submenu pops up at the given point, after the menu states are
    // refreshed.
    toolMenu->importExportMenuAction->menu()->popup(at);
}

void MainWindow::toggleAlwaysOnTop()
{
    // The stored setting, not the action's check, decides the new state.
    setAlwaysOnTop(!session_->common().alwaysOnTop);
}

// Keeps the setting, both menus' checks and the frame's topmost state in step.
void MainWindow::setAlwaysOnTop(bool on)
{
    session_->common().alwaysOnTop = on;
    SetMenuCheck(toolMenu->alwaysOnTopAction, on);
    SetMenuCheck(gridMenu->alwaysOnTopAction, on);
    frame_->setTopmost(on);
}

void MainWindow::toggleNewWindow()
{
    SetMenuCheck(toolMenu->newWindowAction, toolMenu->newWindowAction->isChecked());
}

// --- settings, exit and the end ----------------------------------------------------------------

void MainWindow::exitProgram()
{
    // Settings and engine choices are saved only for a logged-in session.
    if (session_->loggedIn()) {
        // The normal size is what is saved; and should the save fail, the window is whole again.
        leaveFillFormMode();
        Check(session_->saveSettings());
        saveEngineSelection();
    }
    // The exchange file is removed on every exit, whether or not anyone was logged in.
    QFile::remove(ProgramFolder(session_->programFolder()).exchangeFile());
    endProgram(0);
}

void MainWindow::endProgram(int exitCode)
{
    // ended_ is what closeEvent, createStartWindows and onFirstShown test; main also connects
    // programEnded to QCoreApplication::exit with this code.
    ended_ = true;
    exitCode_ = exitCode;
    hide();
    trayController->hideIcon();
    emit programEnded(exitCode);
}

void MainWindow::removeResultFile()
{
    // The result file is removed only when existIcon is unset.
    if (!session_->common().existIcon)
        QFile::remove(ProgramFolder(session_->programFolder()).resultFile());
}

// --- the browsers ----------------------------------------------------------------------------------

// The browsers learn of the program where it runs now: the fixed menu entries and the host
// manifests. A failure costs only the browser's menu entries; it is logged, not shown.
void MainWindow::registerBrowserEntries()
{
    // The entries point at the host executable beside this program and use the current home
    // folder.
    const Status st = RegisterBrowserMenuEntries(registry(), session_->programFolder(), QDir::homePath(),
                                                 HostExecutableIn(QCoreApplication::applicationDirPath()));
    if (!st.ok())
        LogFailure(QStringLiteral("Registering the browser menu entries"), st.message());
}

// The browser's tool bar entry is the browser extension's own button here: no library is loaded
// and no browser is asked to show anything, so a start without the extension lacks nothing.
void MainWindow::registerToolbarBand() {}
void MainWindow::showToolbarBand() {}

void MainWindow::leaveFillFormMode()
{
    fillForm_->leave();
}

// A page handed in by a client, or while nobody was logged in: added now, above everything
// else. The window's own "Always On Top" comes back however the add command ends.
void MainWindow::addPendingBookmark()
{
    // The destructor switches "Always On Top" back only if this call switched it on, even when
    // addBookmark throws.
    struct TopmostForTheCall {
        MainWindow* window;
        bool switched;
        ~TopmostForTheCall()
        {
            if (switched)
                window->toggleAlwaysOnTop();
        }
    };
    // switched is true only when the window was not already on top, so a window that was already
    // on top keeps its setting.
    const TopmostForTheCall topmost{this, !toolMenu->alwaysOnTopAction->isChecked()};
    if (topmost.switched)
        toggleAlwaysOnTop();
    bringForward();
    addBookmark();
}

// --- search ------------------------------------------------------------------------------------

void MainWindow::saveEngineSelection()
{
    // A dialog never opened changed no engine's check.
    if (searchDialog)
        Check(searchDialog->saveEngineSelection(ProgramFolder(session_->programFolder()).searchEngines()));
}

// A new SearchCommand is built on the shared context for each call.
void MainWindow::openSearch()
{
    SearchCommand(context_).openSearch();
}

}  // namespace varnelo
