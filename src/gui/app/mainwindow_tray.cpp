// The tray icon's menu of the user's bookmarks, and sending the window to the tray and back.
#include "core/store/listqueries.h"
#include "core/store/resultset.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/visitcommands.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/pictures.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace varnelo {
namespace {

constexpr int kFixedEntries = 8;

QString menuText(const QString& text)
{
    QString shown = text;
    return shown.replace(u'&', QStringLiteral("&&"));  // names from the data carry no access keys
}

}  // namespace

QString TrayBookmarkCaption(const QString& rating, const QString& title, int width)
{
    QString caption = rating.trimmed();
    if (caption.size() < 4)
        caption += QString(4 - caption.size(), u' ');
    return QString(caption + title).left(width);
}

QString TrayResultCaption(const QString& rating, const QString& title, int width)
{
    const QString r = rating.trimmed();
    const QString pad = r.size() == 1 ? QStringLiteral("  ") : r.size() == 2 ? QStringLiteral(" ") : QString();
    return QString(r + pad + u' ' + title).left(width);
}

void MainWindow::createTrayMenu()
{
    trayMenu = new QMenu(this);
    trayMenu->setObjectName(QStringLiteral("trayMenu"));
    connect(trayMenu, &QMenu::aboutToShow, this, Guarded(this, &MainWindow::prepareTrayMenu));
    if (trayIcon) {
        trayIcon->setContextMenu(trayMenu);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                Guarded(this, &MainWindow::trayIconClicked)();
        });
    }
}

QAction* MainWindow::addTrayBookmark(QMenu* menu, const QString& caption, qint64 id)
{
    QAction* entry = menu->addAction(PictureIcon(Picture::AddBookmark), menuText(caption));
    entry->setData(id);
    connect(entry, &QAction::triggered, this, [this, id] { Guarded([this, id] { openTrayBookmark(id); })(); });
    return entry;
}

void MainWindow::buildTrayMenu()
{
    repaint();
    trayMenu->clear();
    traySearchResult = nullptr;

    ResultSet categories(db);
    categories.setStatement(CategoryListStatement());
    categories.setParameter(QStringLiteral("user"), session_->currentUser());
    Check(categories.open());
    if (categories.isEmpty())
        return;

    traySearchResult = trayMenu->addMenu(PictureIcon(Picture::Search), QStringLiteral("Search Result"));
    QAction* search = trayMenu->addAction(PictureIcon(Picture::Search), QStringLiteral("Search Bookmark"));
    QAction* marked = trayMenu->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Marked"));
    QAction* subscribed =
        trayMenu->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Subscribed"));
    trayMenu->addSeparator();
    QAction* toggle = trayMenu->addAction(PictureIcon(Picture::Tools), QStringLiteral("Hide Main Window"));
    QAction* exit = trayMenu->addAction(PictureIcon(Picture::Exit), QStringLiteral("Exit"));
    trayMenu->insertSeparator(traySearchResult->menuAction());
    connect(search, &QAction::triggered, this, Guarded(this, &MainWindow::openSearch));
    connect(marked, &QAction::triggered, this, Guarded([this] { visitCommands->openMarked(); }));
    connect(subscribed, &QAction::triggered, this, Guarded([this] { visitCommands->openSubscribed(); }));
    connect(toggle, &QAction::triggered, this, Guarded(this, &MainWindow::toggleMainWindow));
    connect(exit, &QAction::triggered, this, Guarded(this, &MainWindow::exitProgram));

    ResultSet& work = *library_->scratchList();
    work.close();
    work.setStatement(TraySubcategoryStatement(session_->currentUser(), library_->sort()));
    ResultSet subcategories(db);
    subcategories.setStatement(SubcategoryListStatement());
    subcategories.setParameter(QStringLiteral("user"), session_->currentUser());
    const QIcon folder = PictureIcon(Picture::Program);
    for (categories.first(); !categories.eof(); categories.next()) {
        const QString category = categories.text(QStringLiteral("main_name"));
        auto* categoryMenu = new QMenu(menuText(category), trayMenu);
        categoryMenu->setIcon(folder);
        trayMenu->insertMenu(trayMenu->actions().first(), categoryMenu);  // descending above the fixed entries

        subcategories.close();
        subcategories.setParameter(QStringLiteral("main_name"), category);
        Check(subcategories.open());
        for (subcategories.first(); !subcategories.eof(); subcategories.next()) {
            const QString subcategory = subcategories.text(QStringLiteral("child_name"));
            QMenu* subMenu = categoryMenu->addMenu(folder, menuText(subcategory));
            work.close();
            work.setParameter(QStringLiteral("main_name"), category);
            work.setParameter(QStringLiteral("child_name"), subcategory);
            Check(work.open());
            const int shown = std::min(library_->view().trayEntries, work.recordCount());
            for (int row = 0; row < shown; ++row) {
                work.moveTo(row);
                addTrayBookmark(subMenu,
                                TrayBookmarkCaption(work.text(QStringLiteral("mylevel")),
                                                    work.text(QStringLiteral("name")), library_->view().trayTitleWidth),
                                work.integer(QStringLiteral("id")));
            }
        }
    }
    work.close();
}

void MainWindow::clearTrayMenu()
{
    trayMenu->clear();
    traySearchResult = nullptr;
}

void MainWindow::fillTraySearchResult()
{
    library_->bookmarkGrid()->setUpdatesEnabled(false);
    if (trayMenu->actions().size() > kFixedEntries - 1 && traySearchResult
        && library_->bookmarkList()->recordCount() > 0) {
        traySearchResult->clear();
        ResultSet& list = *library_->bookmarkList();
        list.disableControls();
        const int shown = std::min(library_->view().trayEntries, list.recordCount());
        for (int row = 0; row < shown; ++row) {
            list.moveTo(row);
            addTrayBookmark(traySearchResult,
                            TrayResultCaption(list.text(QStringLiteral("mylevel")), list.text(QStringLiteral("name")),
                                              library_->view().trayTitleWidth),
                            list.integer(QStringLiteral("id")));
        }
        list.first();
        list.enableControls();
    }
    library_->bookmarkGrid()->setUpdatesEnabled(true);
}

void MainWindow::openTrayBookmark(qint64 id)
{
    ResultSet& work = *library_->scratchList();
    work.close();
    work.setStatement(QStringLiteral("select * from my_address where id=") + QString::number(id));
    Check(work.open());
    if (!work.isEmpty())
        visitCommands->visitRow(work, newWindowAction->isChecked());
    work.close();
}

void MainWindow::prepareTrayMenu()
{
    const QList<QAction*> entries = trayMenu->actions();
    if (entries.size() >= kFixedEntries)
        entries.at(entries.size() - 2)
            ->setText(mainWindowShown ? QStringLiteral("&Hide Main Window") : QStringLiteral("&Show Main Window"));
}

void MainWindow::toggleMainWindow()
{
    if (mainWindowShown) {
        hideToTrayWhenMinimized();
    } else {
        trayIconClicked();
    }
}

void MainWindow::trayIconClicked()
{
    showNormal();
    raise();
    activateWindow();
    mainWindowShown = true;
}

// Sent to the tray: the window leaves the task bar and is reached through the icon only.
void MainWindow::hideToTrayWhenMinimized()
{
    if (trayIcon)
        hide();
    else
        showMinimized();  // without a tray the task bar is the only way back
    mainWindowShown = false;
}

void MainWindow::sendToTray()
{
    hideToTrayWhenMinimized();
}

}  // namespace varnelo
