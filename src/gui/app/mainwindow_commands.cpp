// Wiring of the commands that act on bookmarks; their behaviour lives with the editing and
// browsing code.
#include "core/platform/programfolder.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/automationcommands.h"
#include "gui/commands/backupcommands.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/bookmarkeditcommands.h"
#include "gui/commands/browsermenucommands.h"
#include "gui/commands/categorycommands.h"
#include "gui/commands/cutpastecommands.h"
#include "gui/commands/exportcommands.h"
#include "gui/commands/helpcommands.h"
#include "gui/commands/importcommands.h"
#include "gui/commands/preferencescommand.h"
#include "gui/commands/sharecommands.h"
#include "gui/commands/textexchangecommands.h"
#include "gui/commands/usercommands.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/helpkeyfilter.h"
#include "gui/mainwindow/fillformmode.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"
#include "gui/widgets/toolmenu.h"
#include "gui/widgets/toppanel.h"

#include <QToolButton>

namespace varnelo {

// Hands the command objects the window's parts and callbacks through the command context, builds
// each command on that context, and connects the tool menu, grid menu and top panel entries to
// them; the destructor deletes them and the small window methods below forward to them. The
// context's parts are filled before any command is built, and the top panel, tool menu and grid
// menu must already exist, since their members are read here. The bookmark and visit commands are
// stored in the context only after every command has been constructed.
void MainWindow::createCommands()
{
    CommandContext::Parts& p = context_.parts;
    p.window = this;
    p.dialogs = dialogs_.get();
    p.session = session_;
    p.library = library_;
    p.db = &db;
    p.launcher = services_.launcher;
    p.registry = services_.registry;
    p.addButton = topPanel->addButton;
    p.editButton = topPanel->editButton;
    p.searchButton = topPanel->searchButton;
    // Read when called, not now: the checked state of the tool menu's new-window entry at the
    // moment a command asks for it.
    p.newBrowserWindow = [this] { return toolMenu->newWindowAction->isChecked(); };
    p.leaveFillFormMode = [this] { leaveFillFormMode(); };
    p.rebuildTray = [this] { buildTrayMenu(); };
    p.fillTraySearchResult = [this] { fillTraySearchResult(); };
    p.applyViewSettings = [this] { applyViewSettings(); };

    bookmarkCommands = new BookmarkCommands(context_);
    editCommands = new BookmarkEditCommands(context_);
    textCommands = new TextExchangeCommands(context_);
    importCommands = new ImportCommands(context_);
    exportCommands = new ExportCommands(context_);
    backupCommands = new BackupCommands(context_);
    categoryCommands = new CategoryCommands(context_);
    visitCommands = new VisitCommands(context_, launcher());
    cutPasteCommands = new CutPasteCommands(context_);
    shareCommands = new ShareCommands(context_);
    userCommands = new UserCommands(context_);
    // A page handed in over automation is added through addPendingBookmark, which puts the window
    // on top and in front while the bookmark is added, then restores the earlier stay-on-top
    // state.
    automationCommands = new AutomationCommands(context_, [this] { addPendingBookmark(); });
    browserMenuCommands = new BrowserMenuCommands(context_);
    p.bookmarkCommands = bookmarkCommands;
    p.visitCommands = visitCommands;
    // Each menu entry is connected with the window as context object, so Qt drops the connection
    // once the window is destroyed; the handler is wrapped in Guarded before connecting, and the
    // generic lambda takes any callable.
    auto on = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, Guarded(handler)); };
    // The lambdas below capture these command pointers by value instead of the window, so each
    // handler reaches its command directly.
    BookmarkCommands* c = bookmarkCommands;
    VisitCommands* v = visitCommands;

    TextExchangeCommands* x = textCommands;
    on(toolMenu->importTextAction, [x] { x->importText(); });
    on(gridMenu->importTextHereAction, [x] { x->importTextHere(); });
    on(gridMenu->exportSelectedAction, [x] { x->exportSelected(); });
    ImportCommands* i = importCommands;
    on(toolMenu->importFavoritesAction, [i] { i->importFromFavorites(); });
    on(toolMenu->importHtmlAction, [i] { i->importFromHtml(); });
    on(toolMenu->importFirefoxAction, [i] { i->importFromFirefox(); });
    on(toolMenu->importChromiumAction, [i] { i->importFromChromium(); });
    ExportCommands* out = exportCommands;
    on(toolMenu->exportAction, [out] { out->openExportDialog(); });
    BackupCommands* b = backupCommands;
    on(toolMenu->backupAction, [b] { b->backupAllUsers(); });
    on(toolMenu->restoreAction, [b] { b->restoreAllUsers(); });
    UserCommands* users = userCommands;
    on(toolMenu->userManagementAction, [users] { users->manageUsers(); });
    on(toolMenu->newUserWizardAction, [users] { users->newUserFromMenu(); });
    CategoryCommands* categories = categoryCommands;
    on(toolMenu->categoryEditorAction, [categories] { categories->editCategories(); });
    // A fresh preferences command is built on the stack for each opening, so it keeps nothing
    // between openings.
    on(toolMenu->preferencesAction, [this] { PreferencesCommand(context_).openPreferences(); });

    helpCommands = new HelpCommands(context_, ProgramFolder(services_.programFolder).helpFolder());
    HelpCommands* h = helpCommands;
    // The dialog host asks for help as a plain function call with a topic number, so the Guarded
    // wrapper is built and invoked at once inside the viewer rather than connected as a slot.
    dialogs_->setHelpViewer([h](int topic) { Guarded([h, topic] { h->showTopic(topic); })(); });
    new HelpKeyFilter(*dialogs_, this);
    on(toolMenu->helpAction, [h] { h->showContents(); });
    on(toolMenu->homepageAction, [h] { h->openHomepage(); });
    on(toolMenu->aboutAction, [h] { h->showAbout(); });
    BrowserMenuCommands* browserMenu = browserMenuCommands;
    on(toolMenu->browserMenuEditorAction, [browserMenu] { browserMenu->editBrowserMenu(); });
    on(gridMenu->addToBrowserMenuAction, [browserMenu] { browserMenu->addCurrentToBrowserMenu(); });

    BookmarkEditCommands* e = editCommands;
    // The top panel buttons are tool buttons, not actions, so they are connected to clicked
    // directly instead of through on; the buttons and the grid menu's add and edit entries reach
    // the same two methods.
    connect(topPanel->addButton, &QToolButton::clicked, this, Guarded([e] { e->addBookmark(); }));
    connect(topPanel->editButton, &QToolButton::clicked, this, Guarded([e] { e->editBookmark(); }));
    on(gridMenu->addBookmarkAction, [e] { e->addBookmark(); });
    on(gridMenu->editAction, [e] { e->editBookmark(); });
    connect(topPanel->deleteButton, &QToolButton::clicked, this, Guarded([c] { c->deleteChosen(); }));
    on(gridMenu->deleteAction, [c] { c->deleteChosen(); });
    on(gridMenu->markAction, [c] { c->toggleMarked(); });
    on(gridMenu->subscribeAction, [c] { c->toggleSubscribed(); });
    on(gridMenu->selectAllAction, [c] { c->selectAll(); });

    CutPasteCommands* cp = cutPasteCommands;
    on(gridMenu->cutAction, [cp] { cp->cut(); });
    on(gridMenu->copyAction, [cp] { cp->copy(); });
    on(gridMenu->pasteAction, [cp] { cp->paste(); });
    ShareCommands* share = shareCommands;
    on(gridMenu->copyAddressAction, [share] { share->copyToClipboard(ClipboardForm::Address); });
    on(gridMenu->copyTitleAddressAction, [share] { share->copyToClipboard(ClipboardForm::TitleAndAddress); });
    on(gridMenu->copyHtmlLinkAction, [share] { share->copyToClipboard(ClipboardForm::HtmlLink); });
    on(gridMenu->emailAction, [share] { share->emailBookmarks(); });

    // The tool menu's new-browser entry calls openCurrent while the grid menu's calls
    // openInNewBrowser, so the two entries run different visit methods.
    on(toolMenu->openInNewBrowserAction, [v] { v->openCurrent(); });
    on(gridMenu->openInNewBrowserAction, [v] { v->openInNewBrowser(); });
    // Entries present in both menus get one connection each to the same visit method.
    for (QAction* a : {toolMenu->openInCurrentBrowserAction, gridMenu->openInCurrentBrowserAction})
        on(a, [v] { v->openInCurrentBrowser(); });
    for (QAction* a : {toolMenu->openSelectedAction, gridMenu->openSelectedAction})
        on(a, [v] { v->openSelected(); });
    for (QAction* a : {toolMenu->openSubcategoryAction, gridMenu->openSubcategoryAction})
        on(a, [v] { v->openSubcategory(); });
    for (QAction* a : {toolMenu->openMarkedAction, gridMenu->openMarkedAction})
        on(a, [v] { v->openMarked(); });
    for (QAction* a : {toolMenu->openSubscribedAction, gridMenu->openSubscribedAction})
        on(a, [v] { v->openSubscribed(); });
}

MainWindow::~MainWindow()
{
    // The fill-form watcher reads parts that go before the widgets it watches.
    removeEventFilter(fillForm_);
    // The filter is removed from the subcategory bar as well as from the window before anything
    // else is torn down.
    library_->subcategoryBar()->removeEventFilter(fillForm_);
    removeResultFile();
    // The command objects are created with new and no Qt parent in createCommands, so they are
    // deleted here by hand; they were built on context_, a member destroyed only after this body
    // has run.
    delete bookmarkCommands;
    delete editCommands;
    delete textCommands;
    delete importCommands;
    delete exportCommands;
    delete backupCommands;
    delete categoryCommands;
    delete visitCommands;
    delete cutPasteCommands;
    delete shareCommands;
    delete userCommands;
    delete helpCommands;
    delete automationCommands;
    delete browserMenuCommands;
}

// Forwards to the user commands, which must already exist, so this and the other forwarders below
// are usable only after createCommands has run.
QString MainWindow::runNewUserWizard()
{
    return userCommands->runNewUserWizard();
}

void MainWindow::serveAutomation(InstanceChannel& channel)
{
    automationCommands->serveOn(channel);
}

void MainWindow::openCurrent()
{
    visitCommands->openCurrent();
}

void MainWindow::addBookmark()
{
    editCommands->addBookmark();
}

void MainWindow::editBookmark()
{
    editCommands->editBookmark();
}

void MainWindow::openSubscribed()
{
    visitCommands->openSubscribed();
}

}  // namespace varnelo
