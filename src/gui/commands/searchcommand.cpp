#include "gui/commands/searchcommand.h"

#include "core/platform/inifile.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/widgets/commandguard.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/commandcontext.h"
#include "gui/mainwindow/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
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
    if (!c_.session().passwordMatches(c_.session().currentUser(), c_.session().password()))
        return;

    // The order matters: the window stops staying on top and the ways back in are closed
    // before the dialog counts as shown.
    {
        const DialogHost::TopmostLifted lifted(c_.dialogs());
        QAction* trayEntry = traySearchEntry(c_.trayMenu());
        if (trayEntry)
            trayEntry->setEnabled(false);
        c_.searchButton()->setEnabled(false);
        c_.dialogs().setDialogShown(true);

        c_.dialogs().interaction().runDialog(c_.searchDialog());

        c_.dialogs().setDialogShown(false);
        if (trayEntry)
            trayEntry->setEnabled(true);
        c_.searchButton()->setEnabled(true);
    }

    SearchDialog& query = *c_.searchDialog();
    if (query.cancelled)
        return;
    if (query.globalSearch) {
        SearchWeb();
        return;
    }
    if (c_.library().categoryTabs()->count() == 0)
        return;

    ResultSet& list = *c_.library().bookmarkList();
    const QString previousStatement = list.statement();
    QVariantList previousParameters;
    for (const QString& name : kListParameters)
        previousParameters << list.parameter(name);

    c_.library().openResultView();
    if (!list.isEmpty()) {
        const int result = c_.library().addResultTab();
        {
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
    Check(list.open());
}

void SearchCommand::SearchWeb()
{
    const IniFile ini = Check(IniFile::load(c_.session().programFolder() + QStringLiteral("search.ini")));
    const QListWidget* engines = c_.searchDialog()->engineList;
    const QString text = c_.searchDialog()->webWordsEdit->text().trimmed();
    const qint64 count = ini.readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0);
    for (int i = 0; i < count && i < engines->count(); ++i) {
        if (engines->item(i)->checkState() != Qt::Checked)
            continue;
        const QString section = QStringLiteral("engine") + QString::number(i);
        // The text goes in as typed: the engines' own address pieces decide its form.
        c_.visitCommands()->startBrowser(ini.readString(section, QStringLiteral("string1")) + text
                                         + ini.readString(section, QStringLiteral("string2")));
    }
}

}  // namespace varnelo
