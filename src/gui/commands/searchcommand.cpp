#include "gui/commands/searchcommand.h"

#include "core/platform/inifile.h"
#include "core/store/resultset.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/dialoghost.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

// The tray menu's "Search Bookmark" entry, sixth from the end once the menu is filled.
QAction* traySearchEntry(const QMenu* tray)
{
    const QList<QAction*> entries = tray->actions();
    return entries.size() > 7 ? entries.at(entries.size() - 6) : nullptr;
}

const QStringList kListParameters = {QStringLiteral("user"), QStringLiteral("main_name"), QStringLiteral("child_name")};

}  // namespace

void SearchCommand::openSearch()
{
    if (!w_.session().passwordMatches(w_.session().currentUser(), w_.session().password()))
        return;

    // The order matters: the window stops staying on top and the ways back in are closed
    // before the dialog counts as shown.
    {
        const DialogHost::TopmostLifted lifted(w_.dialogs());
        QAction* trayEntry = traySearchEntry(w_.trayMenu);
        if (trayEntry)
            trayEntry->setEnabled(false);
        w_.searchButton->setEnabled(false);
        w_.dialogs().setDialogShown(true);

        w_.dialogs().interaction().runDialog(w_.searchDialog);

        w_.dialogs().setDialogShown(false);
        if (trayEntry)
            trayEntry->setEnabled(true);
        w_.searchButton->setEnabled(true);
    }

    SearchDialog& query = *w_.searchDialog;
    if (query.cancelled)
        return;
    if (query.globalSearch) {
        SearchWeb();
        return;
    }
    if (w_.library().categoryTabs()->count() == 0)
        return;

    ResultSet& list = *w_.library().bookmarkList();
    const QString previousStatement = list.statement();
    QVariantList previousParameters;
    for (const QString& name : kListParameters)
        previousParameters << list.parameter(name);

    w_.library().openResultView();
    if (!list.isEmpty()) {
        const int result = w_.library().addResultTab();
        {
            const QSignalBlocker quiet(w_.library().categoryTabs());
            w_.library().categoryTabs()->setCurrentIndex(result);
        }
        w_.library().subcategoryBar()->hide();
        w_.library().bookmarkGrid()->show();
        w_.library().bookmarkGrid()->setFocus();
        w_.library().bookmarkRowChanged();  // the status line names the result now that its tab is selected
        w_.fillTraySearchResult();
        return;
    }

    w_.dialogs().showMessageAt(QStringLiteral("No bookmarks satisfy query conditions"), MessageKind::Information, -4, 65);
    // Nothing found: the list shows again what it showed before, under the same tab.
    list.close();
    list.setStatement(previousStatement);
    for (int i = 0; i < kListParameters.size(); ++i)
        list.setParameter(kListParameters.at(i), previousParameters.at(i));
    Check(list.open());
}

void SearchCommand::SearchWeb()
{
    const IniFile ini = Check(IniFile::load(w_.session().programFolder() + QStringLiteral("search.ini")));
    const QListWidget* engines = w_.searchDialog->engineList;
    const QString text = w_.searchDialog->webWordsEdit->text().trimmed();
    const qint64 count = ini.readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0);
    for (int i = 0; i < count && i < engines->count(); ++i) {
        if (engines->item(i)->checkState() != Qt::Checked)
            continue;
        const QString section = QStringLiteral("engine") + QString::number(i);
        // The text goes in as typed: the engines' own address pieces decide its form.
        w_.visitCommands->startBrowser(ini.readString(section, QStringLiteral("string1")) + text
                                       + ini.readString(section, QStringLiteral("string2")));
    }
}

}  // namespace varnelo
