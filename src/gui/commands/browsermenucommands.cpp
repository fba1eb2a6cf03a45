/*
 * Opens the editor of the browser menu, and writes the current bookmark's title and address into
 * that menu as a form-fill entry.
 */
#include "gui/commands/browsermenucommands.h"

#include "core/platform/browsermenu.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/browsermenueditordialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"

namespace varnelo {

void BrowserMenuCommands::editBrowserMenu()
{
    BrowserMenu menu(c_.registry(), c_.session().programFolder());
    BrowserMenuEditorDialog editor(c_.dialogs(), menu);
    c_.dialogs().showModalDialog(&editor);
}

void BrowserMenuCommands::addCurrentToBrowserMenu()
{
    const ResultSet& list = *c_.library().bookmarkList();
    // With no open list or no rows, there is no current bookmark and nothing is written.
    if (!list.isOpen() || list.isEmpty())
        return;
    BrowserMenu menu(c_.registry(), c_.session().programFolder());
    Check(menu.writeFormFillEntry(list.text(schema::bookmark::kTitle), list.text(schema::bookmark::kAddress)));
}

}  // namespace varnelo
