/*
 * Runs a search after the password check. The search dialog is shown with the window's other ways
 * into it switched off. The command then either starts a browser for each checked web engine or
 * opens the result view in the library list. A match is shown under the "Search Result" tab. No
 * match restores the list's previous statement and its user, category and subcategory parameters,
 * so the earlier view comes back.
 */
#include "gui/commands/searchcommand.h"

#include "core/platform/inifile.h"
#include "core/platform/programfolder.h"
#include "core/search/websearchengines.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/commandcontext.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/subcategorybar.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

// Only these three parameters are saved and restored around a search that finds nothing.
const QStringList kListParameters = {schema::bookmark::kUser, schema::bookmark::kCategory,
                                     schema::bookmark::kSubcategory};

}  // namespace

void SearchCommand::openSearch()
{
    // A password that does not match ends the command before the dialog is shown.
    if (!c_.session().passwordMatches(c_.session().currentUser(), c_.session().password()))
        return;

    // The order matters: the window stops staying on top and the ways back in are closed
    // before the dialog counts as shown.
    {
        // The topmost state is lifted only for the scope of this block, which ends after the tray
        // entry and the search button are enabled again.
        const DialogHost::TopmostLifted lifted(c_.dialogs());
        c_.tray().setSearchEnabled(false);
        c_.searchButton()->setEnabled(false);
        c_.dialogs().setDialogShown(true);

        // The dialog's answers are read from its fields once this block has ended.
        c_.dialogs().interaction().runDialog(c_.searchDialog());

        c_.dialogs().setDialogShown(false);
        c_.tray().setSearchEnabled(true);
        c_.searchButton()->setEnabled(true);
    }

    SearchDialog& query = *c_.searchDialog();
    if (query.cancelled)
        return;
    if (query.globalSearch) {
        SearchWeb();
        return;
    }
    // With no category tabs the local search is not run.
    if (c_.library().categoryTabs()->count() == 0)
        return;

    ResultSet& list = *c_.library().bookmarkList();
    // The list's statement and parameters are taken before openResultView replaces them, so a
    // search with no match can put them back.
    const QString previousStatement = list.statement();
    QVariantList previousParameters;
    for (const QString& name : kListParameters)
        previousParameters << list.parameter(name);

    c_.library().openResultView();
    if (!list.isEmpty()) {
        const int result = c_.library().addResultTab();
        {
            // Blocking the tabs' signals keeps the index change from running the tab-change
            // handling. That is why the grid is shown and focused by hand below.
            const QSignalBlocker quiet(c_.library().categoryTabs());
            c_.library().categoryTabs()->setCurrentIndex(result);
        }
        c_.library().subcategoryBar()->hide();
        c_.library().bookmarkGrid()->show();
        c_.library().bookmarkGrid()->setFocus();
        c_.library().bookmarkRowChanged();  // the status line names the result now that its tab is selected
        c_.fillTraySearchResult();
        return;
    }

    c_.dialogs().showMessageAt(QStringLiteral("No bookmarks satisfy query conditions"), MessageKind::Information, -4,
                               65);
    // Nothing found: the list shows again what it showed before, under the same tab.
    list.close();
    list.setStatement(previousStatement);
    for (int i = 0; i < kListParameters.size(); ++i)
        list.setParameter(kListParameters.at(i), previousParameters.at(i));
    // The list is opened again with the restored statement and parameters.
    Check(list.open());
}

void SearchCommand::SearchWeb()
{
    const QList<WebSearchEngine> found =
        Check(WebSearchEngines::load(ProgramFolder(c_.session().programFolder()).searchEngines()));
    const QListWidget* engines = c_.searchDialog()->engineList;
    const QString text = c_.searchDialog()->webWordsEdit->text().trimmed();
    // Engines are matched by position: the i-th item in the dialog's list goes with the i-th
    // loaded engine. For example, with 5 engines loaded and 4 items listed, only the first 4 are
    // considered.
    for (int i = 0; i < found.size() && i < engines->count(); ++i) {
        if (engines->item(i)->checkState() != Qt::Checked)
            continue;
        // The text goes in as typed: the engines' own address pieces decide its form.
        c_.visitCommands()->startBrowser(found.at(i).addressFor(text));
    }
}

}  // namespace varnelo
