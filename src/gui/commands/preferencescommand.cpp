/*
 * current() gathers the view, sort, session and last-search values into a Preferences, and the
 * dialog is loaded with them. When the dialog is accepted, values(before) yields the chosen set.
 * apply() writes that set back into the library, the session and the last search, saves the
 * settings, shows the current place again and redraws the tray.
 */
#include "gui/commands/preferencescommand.h"

#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/preferencesdialog.h"
#include "core/search/searchcriteria.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/subcategorybar.h"

#include <QToolButton>

namespace varnelo {

Preferences PreferencesCommand::current() const
{
    Preferences p;
    p.view = c_.library().view();
    p.sort = c_.library().sort();
    p.autoOpenSubscribed = c_.session().autoOpenSubscribed();
    p.recentAfterLogin = c_.lastSearch().displayAfterLogin;
    p.recentCount = c_.lastSearch().inputs.recentCount;
    p.keepBandResults = c_.session().common().existIcon;
    // The stored number is turned into an int for the dialog; apply() writes bandCount back into
    // the same field.
    p.bandCount = int(c_.session().common().ieBookmarksNumber);
    return p;
}

void PreferencesCommand::openPreferences()
{
    PreferencesDialog dialog(c_.dialogs(), &c_.window());
    const Preferences before = current();
    dialog.load(before);
    dialog.adjustSize();
    PlaceOverMainWindow(&dialog, &c_.window(), 50);
    // Any result but Accepted leaves the state and the settings untouched.
    if (c_.dialogs().showModalDialog(&dialog) != QDialog::Accepted)
        return;
    apply(dialog.values(before));
}

void PreferencesCommand::apply(const Preferences& chosen)
{
    LibraryView& library = c_.library();
    SessionController& session = c_.session();
    library.useSort(chosen.sort);
    library.view() = chosen.view;
    session.setAutoOpenSubscribed(chosen.autoOpenSubscribed);
    session.common().existIcon = chosen.keepBandResults;
    session.common().ieBookmarksNumber = chosen.bandCount;
    c_.lastSearch().displayAfterLogin = chosen.recentAfterLogin;
    c_.lastSearch().inputs.recentCount = chosen.recentCount;
    c_.applyViewSettings();

    // The settings are saved only after every value in memory has changed, so the saved settings
    // match what is about to be shown.
    Check(session.saveSettings());

    // The place shown stays shown, now in the new order and look.
    if (library.resultTabSelected()) {
        library.setSort(chosen.sort.field, chosen.sort.order);
    } else if (library.categoryTabs()->count() > 0) {
        RememberedPlace& place = library.remembered();
        place.category = library.categoryTabs()->tabText(library.categoryTabs()->currentIndex());
        if (QToolButton* pressed = library.subcategoryBar()->leftmostPressed())
            place.subcategory = library.subcategoryBar()->caption(pressed);
        // Whether a result tab existed is read before the rebuild, and the tab is added again
        // afterwards when there was one.
        const bool hadResult = library.resultTabIndex() >= 0;
        library.fillCategoryTabs();
        if (hadResult)
            library.addResultTab();
        library.selectRememberedCategory();
    }
    c_.rebuildTray();
}

}  // namespace varnelo
