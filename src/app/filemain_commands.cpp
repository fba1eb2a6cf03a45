// Wiring of the commands that act on bookmarks; their behaviour lives with the editing and
// browsing code.
#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/filemain.h"
#include "app/gridmenu.h"
#include "browse/visits.h"
#include "editing/addcommands.h"
#include "editing/bookmarkcommands.h"
#include "exchange/backupcommands.h"
#include "exchange/exportdialog.h"
#include "exchange/importcommands.h"
#include "exchange/textcommands.h"

#include <QToolButton>

namespace varnelo {

// Creates the seven command objects, each given this window, and connects the tool-menu actions,
// grid-menu actions and toolbar buttons to them. It reads gridMenu and the menu and button
// pointers, so it has to run after those controls exist.
void Tjxqmr_main::CreateCommands()
{
    commands = new BookmarkCommands(*this);
    editing = new AddEditCommands(*this);
    exchange = new TextExchangeCommands(*this);
    imports = new ImportCommands(*this);
    exports = new ExportCommands(*this);
    backups = new BackupCommands(*this);
    visits = new Visits(*this, launcher());
    // Connects an action's triggered signal to the handler wrapped by Guarded, with this window as
    // the connection's context.
    auto on = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, Guarded(handler)); };
    // The handlers capture these copied pointers rather than this, so each one calls its command
    // object directly; the destructor deletes those objects.
    BookmarkCommands* c = commands;
    Visits* v = visits;

    TextExchangeCommands* x = exchange;
    on(ImportfromASCIITextFile1, [x] { x->ImportfromASCIITextFile1Click(); });
    on(gridMenu->menu_import, [x] { x->menu_importClick(); });
    on(gridMenu->Exportbookmarksselectedtotextfile1, [x] { x->Exportbookmarksselectedtotextfile1Click(); });
    ImportCommands* i = imports;
    on(ImportBookmarksfromIEFavorites1, [i] { i->ImportBookmarksfromIEFavorites1Click(); });
    on(ImportBookmarksfromIEB1, [i] { i->ImportBookmarksfromIEB1Click(); });
    ExportCommands* out = exports;
    on(ExporttoIEBookmarks1, [out] { out->ExporttoIEBookmarks1Click(); });
    BackupCommands* b = backups;
    on(BackupAllUsersBookmarksandSettingtoFile1, [b] { b->BackupAllUsersBookmarksandSettingtoFile1Click(); });
    on(menu_restore, [b] { b->menu_restoreClick(); });

    AddEditCommands* e = editing;
    // Buttons emit clicked rather than triggered, so they are connected here without `on`; the
    // toolbar and the grid menu reach the same add, edit and delete commands.
    connect(jxadd, &QToolButton::clicked, this, Guarded([e] { e->jxaddClick(); }));
    connect(jxedit, &QToolButton::clicked, this, Guarded([e] { e->jxeditClick(); }));
    on(gridMenu->grid_add, [e] { e->jxaddClick(); });
    on(gridMenu->grid_edit, [e] { e->jxeditClick(); });
    connect(jxdel, &QToolButton::clicked, this, Guarded([c] { c->jxdelClick(); }));
    on(gridMenu->grid_del, [c] { c->jxdelClick(); });
    on(gridMenu->grid_marker, [c] { c->grid_markerClick(); });
    on(gridMenu->grid_dz, [c] { c->grid_dzClick(); });
    on(gridMenu->SelectAll1, [c] { c->SelectAll1Click(); });

    // The tool menu's new-browser entry runs the grid's double-click visit, while the grid menu's
    // entry of the same name has its own handler.
    on(Browsebookmarkinnewbrowser1, [v] { v->myDBGridDblClick(); });
    on(gridMenu->Browsebookmarkinnewbrowser1, [v] { v->Browsebookmarkinnewbrowser1Click(); });
    // Each of these pairs gives the tool menu and the grid menu one shared command, with a
    // separate connection for each action.
    for (QAction* a : {Browsebookmarkincurrentbrowser1, gridMenu->Browsebookmarkincurrentbrowser1})
        on(a, [v] { v->Browsebookmarkincurrentbrowser1Click(); });
    for (QAction* a : {Browseallbookmarksselected1, gridMenu->Browseallbookmarksselected1})
        on(a, [v] { v->Browseallbookmarksselected1Click(); });
    // The two actions carry different numeric suffixes but both call
    // Browseallbookmarksinthesubcategory2Click.
    for (QAction* a : {Browseallbookmarksinthesubcategory2, gridMenu->Browseallbookmarksinthesubcategory1})
        on(a, [v] { v->Browseallbookmarksinthesubcategory2Click(); });
    for (QAction* a : {BrowseBookmarksMarked1, gridMenu->BrowseBookmarksMarked1})
        on(a, [v] { v->BrowseBookmarksMarked1Click(); });
    for (QAction* a : {dz_menu, gridMenu->dz_menu1})
        on(a, [v] { v->dz_menuClick(); });
}

Tjxqmr_main::~Tjxqmr_main()
{
    FormDestroy();
    // The seven objects made with new in CreateCommands are deleted here, after FormDestroy has
    // run.
    delete commands;
    delete editing;
    delete exchange;
    delete imports;
    delete exports;
    delete backups;
    delete visits;
}

void Tjxqmr_main::myDBGridDblClick()
{
    // These forwarders let other code start a command through the window; they dereference visits
    // and editing, so CreateCommands must already have run.
    visits->myDBGridDblClick();
}

void Tjxqmr_main::jxaddClick()
{
    editing->jxaddClick();
}

void Tjxqmr_main::jxeditClick()
{
    editing->jxeditClick();
}

void Tjxqmr_main::dz_menuClick()
{
    visits->dz_menuClick();
}

}  // namespace varnelo
