#include "gui/commands/categorycommands.h"

#include "gui/commands/commandcontext.h"
#include "gui/dialogs/categoryeditordialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/sessioncontroller.h"

namespace varnelo {

void CategoryCommands::editCategories()
{
    CategoryEditorDialog dialog(c_.dialogs(), c_.db(), c_.session().currentUser(), *c_.nameDialog());
    c_.dialogs().showModalDialog(&dialog);
    // Nothing changed: the window stays exactly as it was.
    if (dialog.categoriesChanged())
        c_.session().showChangedCategories();
}

}  // namespace varnelo
