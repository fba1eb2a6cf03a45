#include "search/searchcommand.h"

#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/subcategorybar.h"
#include "browse/visits.h"
#include "platform/inifile.h"
#include "search/fiel_query.h"
#include "store/resultset.h"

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

void SearchCommand::jxqueryClick()
{
    if (!w_.PasswordMatches(w_.currentUser, w_.userPassword))
        return;

    // The order matters: the window stops staying on top and the ways back in are closed
    // before the dialog counts as shown.
    const bool onTop = w_.set_top->isChecked();
    if (onTop)
        w_.SetTopmost(false);
    QAction* trayEntry = traySearchEntry(w_.PopupMenu1);
    if (trayEntry)
        trayEntry->setEnabled(false);
    w_.jxquery->setEnabled(false);
    w_.dialogShown = true;

    w_.interaction().runDialog(w_.myquery);

    w_.dialogShown = false;
    if (trayEntry)
        trayEntry->setEnabled(true);
    w_.jxquery->setEnabled(true);
    if (onTop)
        w_.SetTopmost(true);

    Tmyquery& query = *w_.myquery;
    if (query.cancelled)
        return;
    if (query.globalSearch) {
        SearchWeb();
        return;
    }
    if (w_.Tab95->count() == 0)
        return;

    ResultSet& list = *w_.urlQuery;
    const QString previousStatement = list.statement();
    QVariantList previousParameters;
    for (const QString& name : kListParameters)
        previousParameters << list.parameter(name);

    w_.OpenResultView();
    if (!list.isEmpty()) {
        const int result = w_.AddResultTab();
        {
            const QSignalBlocker quiet(w_.Tab95);
            w_.Tab95->setCurrentIndex(result);
        }
        w_.PageScroller1->hide();
        w_.myDBGrid->show();
        w_.myDBGrid->setFocus();
        w_.urlDataSourceDataChange();  // the status line names the result now that its tab is selected
        w_.FillTraySearchResult();
        return;
    }

    w_.ShowMessageAt(QStringLiteral("No bookmarks satisfy query conditions"), MessageKind::Information, -4, 65);
    // Nothing found: the list shows again what it showed before, under the same tab.
    list.close();
    list.setStatement(previousStatement);
    for (int i = 0; i < kListParameters.size(); ++i)
        list.setParameter(kListParameters.at(i), previousParameters.at(i));
    Check(list.open());
}

void SearchCommand::SearchWeb()
{
    const IniFile ini = Check(IniFile::load(w_.programFolder + QStringLiteral("search.ini")));
    const QListWidget* engines = w_.myquery->myCheckBox;
    const QString text = w_.myquery->Edit2->text().trimmed();
    const qint64 count = ini.readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0);
    for (int i = 0; i < count && i < engines->count(); ++i) {
        if (engines->item(i)->checkState() != Qt::Checked)
            continue;
        const QString section = QStringLiteral("engine") + QString::number(i);
        // The text goes in as typed: the engines' own address pieces decide its form.
        w_.visits->StartBrowser(ini.readString(section, QStringLiteral("string1")) + text
                                + ini.readString(section, QStringLiteral("string2")));
    }
}

}  // namespace varnelo
