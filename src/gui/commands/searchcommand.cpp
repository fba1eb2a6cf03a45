#include "gui/commands/searchcommand.h"

#include "core/platform/inifile.h"
#include "core/platform/programfolder.h"
#include "core/search/websearchengines.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

const QStringList kListParameters = {schema::bookmark::kUser, schema::bookmark::kCategory,
                                     schema::bookmark::kSubcategory};

}  // namespace

void SearchCommand::openSearch()
{
    if (!w_.PasswordMatches(w_.currentUser, w_.userPassword))
        return;

    // The order matters: the window stops staying on top and the ways back in are closed
    // before the dialog counts as shown.
    const bool onTop = w_.alwaysOnTopAction->isChecked();
    if (onTop)
        w_.setTopmost(false);
    w_.trayController->setSearchEnabled(false);
    w_.searchButton->setEnabled(false);
    w_.dialogShown = true;

    w_.interaction().runDialog(w_.searchDialog);

    w_.dialogShown = false;
    w_.trayController->setSearchEnabled(true);
    w_.searchButton->setEnabled(true);
    if (onTop)
        w_.setTopmost(true);

    SearchDialog& query = *w_.searchDialog;
    if (query.cancelled)
        return;
    if (query.globalSearch) {
        SearchWeb();
        return;
    }
    if (w_.categoryTabs->count() == 0)
        return;

    ResultSet& list = *w_.bookmarkList;
    const QString previousStatement = list.statement();
    QVariantList previousParameters;
    for (const QString& name : kListParameters)
        previousParameters << list.parameter(name);

    w_.openResultView();
    if (!list.isEmpty()) {
        const int result = w_.addResultTab();
        {
            const QSignalBlocker quiet(w_.categoryTabs);
            w_.categoryTabs->setCurrentIndex(result);
        }
        w_.subcategoryBar->hide();
        w_.bookmarkGrid->show();
        w_.bookmarkGrid->setFocus();
        w_.bookmarkRowChanged();  // the status line names the result now that its tab is selected
        w_.fillTraySearchResult();
        return;
    }

    w_.showMessageAt(QStringLiteral("No bookmarks satisfy query conditions"), MessageKind::Information, -4, 65);
    // Nothing found: the list shows again what it showed before, under the same tab.
    list.close();
    list.setStatement(previousStatement);
    for (int i = 0; i < kListParameters.size(); ++i)
        list.setParameter(kListParameters.at(i), previousParameters.at(i));
    Check(list.open());
}

void SearchCommand::SearchWeb()
{
    const QList<WebSearchEngine> found = Check(WebSearchEngines::load(ProgramFolder(w_.programFolder).searchEngines()));
    const QListWidget* engines = w_.searchDialog->engineList;
    const QString text = w_.searchDialog->webWordsEdit->text().trimmed();
    for (int i = 0; i < found.size() && i < engines->count(); ++i) {
        if (engines->item(i)->checkState() != Qt::Checked)
            continue;
        // The text goes in as typed: the engines' own address pieces decide its form.
        w_.visitCommands->startBrowser(found.at(i).addressFor(text));
    }
}

}  // namespace varnelo
