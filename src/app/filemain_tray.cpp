// The tray icon's menu of the user's bookmarks, and sending the window to the tray and back.
#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/filemain.h"
#include "app/imagelist.h"
#include "browse/visits.h"
#include "store/listqueries.h"
#include "store/resultset.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace varnelo {
namespace {

// Actions BuildTrayMenu puts below the category submenus: Search Result, three commands, a
// separator, show/hide, Exit and the separator inserted above them. Fewer means the menu was
// cleared or found no categories.
constexpr int kFixedEntries = 8;

// Doubles each ampersand so Qt shows it instead of taking the next letter as an access key; "R&D"
// becomes "R&&D".
QString menuText(const QString& text)
{
    QString shown = text;
    return shown.replace(u'&', QStringLiteral("&&"));  // names from the data carry no access keys
}

}  // namespace

// Pads the trimmed rating to four characters, then cuts the whole caption to width: rating "**",
// title "News", width 6 gives "**  Ne". A rating of four or more characters is kept whole, with no
// space before the title.
QString TrayBookmarkCaption(const QString& rating, const QString& title, int width)
{
    QString caption = rating.trimmed();
    if (caption.size() < 4)
        caption += QString(4 - caption.size(), u' ');
    return QString(caption + title).left(width);
}

// Ratings of one to three characters fill four columns ("*" gives "*   News"), a longer one gets a
// single space after it, and an empty one leaves one leading space; the result is then cut to
// width.
QString TrayResultCaption(const QString& rating, const QString& title, int width)
{
    const QString r = rating.trimmed();
    const QString pad = r.size() == 1 ? QStringLiteral("  ") : r.size() == 2 ? QStringLiteral(" ") : QString();
    return QString(r + pad + u' ' + title).left(width);
}

// Created empty. Each time it opens, PopupMenu1Popup relabels the show/hide entry; without a tray
// icon the menu is attached to nothing.
void Tjxqmr_main::CreateTrayMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded(this, &Tjxqmr_main::PopupMenu1Popup));
    if (trayIcon) {
        trayIcon->setContextMenu(PopupMenu1);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a plain click restores the window; other activation reasons are ignored here.
            if (reason == QSystemTrayIcon::Trigger)
                Guarded(this, &Tjxqmr_main::TrayIconClick)();
        });
    }
}

// The id is captured by value and kept as the action's data, so the entry still reaches its own
// row after the result sets have moved on.
QAction* Tjxqmr_main::AddTrayBookmark(QMenu* menu, const QString& caption, qint64 id)
{
    QAction* entry = menu->addAction(PictureIcon(Picture::AddBookmark), menuText(caption));
    entry->setData(id);
    connect(entry, &QAction::triggered, this, [this, id] { Guarded([this, id] { TrayItemClick(id); })(); });
    return entry;
}

// Categories become submenus holding subcategory submenus of bookmarks. With no categories it
// returns with the menu empty, which the action-count checks in PopupMenu1Popup and
// FillTraySearchResult rely on.
void Tjxqmr_main::BuildTrayMenu()
{
    repaint();
    PopupMenu1->clear();
    // Reset before any early return, since clear() removes the old Search Result submenu that
    // FillTraySearchResult would otherwise fill.
    traySearchResult = nullptr;

    ResultSet categories(A1);
    categories.setStatement(CategoryListStatement());
    categories.setParameter(QStringLiteral("user"), currentUser);
    Check(categories.open());
    if (categories.isEmpty())
        return;

    traySearchResult = PopupMenu1->addMenu(PictureIcon(Picture::Search), QStringLiteral("Search Result"));
    QAction* search = PopupMenu1->addAction(PictureIcon(Picture::Search), QStringLiteral("Search Bookmark"));
    QAction* marked =
        PopupMenu1->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Marked"));
    QAction* subscribed =
        PopupMenu1->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Subscribed"));
    PopupMenu1->addSeparator();
    QAction* toggle = PopupMenu1->addAction(PictureIcon(Picture::Tools), QStringLiteral("Hide Main Window"));
    QAction* exit = PopupMenu1->addAction(PictureIcon(Picture::Exit), QStringLiteral("Exit"));
    // This separator becomes the first action; each category menu is later inserted in front of
    // the first action, so categories sit above it and the fixed block stays eight actions long.
    PopupMenu1->insertSeparator(traySearchResult->menuAction());
    connect(search, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::jxqueryClick));
    connect(marked, &QAction::triggered, this, Guarded([this] { visits->BrowseBookmarksMarked1Click(); }));
    connect(subscribed, &QAction::triggered, this, Guarded([this] { visits->dz_menuClick(); }));
    connect(toggle, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::ToggleMainWindow));
    connect(exit, &QAction::triggered, this, Guarded(this, &Tjxqmr_main::jxexitClick));

    // updateQuery, shared with TrayItemClick, gets its statement once here, is reopened with new
    // parameters for every subcategory and is closed at the end.
    ResultSet& work = *updateQuery;
    work.close();
    work.setStatement(TraySubcategoryStatement(currentUser, sort));
    ResultSet subcategories(A1);
    subcategories.setStatement(SubcategoryListStatement());
    subcategories.setParameter(QStringLiteral("user"), currentUser);
    const QIcon folder = PictureIcon(Picture::Program);
    for (categories.first(); !categories.eof(); categories.next()) {
        const QString category = categories.text(QStringLiteral("main_name"));
        auto* categoryMenu = new QMenu(menuText(category), PopupMenu1);
        categoryMenu->setIcon(folder);
        PopupMenu1->insertMenu(PopupMenu1->actions().first(), categoryMenu);  // descending above the fixed entries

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
            // With trayEntries 10 and 25 rows, rows 0 to 9 are listed; a value of zero or less
            // lists none.
            const int shown = std::min(view.trayEntries, work.recordCount());
            for (int row = 0; row < shown; ++row) {
                work.moveTo(row);
                AddTrayBookmark(subMenu,
                                TrayBookmarkCaption(work.text(QStringLiteral("mylevel")),
                                                    work.text(QStringLiteral("name")), view.trayTitleWidth),
                                work.integer(QStringLiteral("id")));
            }
        }
    }
    work.close();
}

void Tjxqmr_main::ClearTrayMenu()
{
    PopupMenu1->clear();
    traySearchResult = nullptr;
}

void Tjxqmr_main::FillTraySearchResult()
{
    // Grid updates are off while the cursor walks urlQuery's rows, and are turned back on even
    // when nothing was filled.
    myDBGrid->setUpdatesEnabled(false);
    if (PopupMenu1->actions().size() > kFixedEntries - 1 && traySearchResult && urlQuery->recordCount() > 0) {
        traySearchResult->clear();
        ResultSet& list = *urlQuery;
        list.disableControls();
        const int shown = std::min(view.trayEntries, list.recordCount());
        for (int row = 0; row < shown; ++row) {
            list.moveTo(row);
            AddTrayBookmark(traySearchResult,
                            TrayResultCaption(list.text(QStringLiteral("mylevel")), list.text(QStringLiteral("name")),
                                              view.trayTitleWidth),
                            list.integer(QStringLiteral("id")));
        }
        // The cursor ends on the first row, not where it was before.
        list.first();
        list.enableControls();
    }
    myDBGrid->setUpdatesEnabled(true);
}

// The row is fetched again by id; if it is gone, nothing is visited. The new-window menu check
// decides where it opens.
void Tjxqmr_main::TrayItemClick(qint64 id)
{
    ResultSet& work = *updateQuery;
    work.close();
    work.setStatement(QStringLiteral("select * from my_address where id=") + QString::number(id));
    Check(work.open());
    if (!work.isEmpty())
        visits->VisitRow(work, menu_isnewwindow->isChecked());
    work.close();
}

void Tjxqmr_main::PopupMenu1Popup()
{
    const QList<QAction*> entries = PopupMenu1->actions();
    // Exit is the last action, so the show/hide entry is second to last.
    if (entries.size() >= kFixedEntries)
        entries.at(entries.size() - 2)
            ->setText(mainWindowShown ? QStringLiteral("&Hide Main Window") : QStringLiteral("&Show Main Window"));
}

// Goes by mainWindowShown, which TrayIconClick and AppEvents1Minimize keep up to date.
void Tjxqmr_main::ToggleMainWindow()
{
    if (mainWindowShown) {
        AppEvents1Minimize();
    } else {
        TrayIconClick();
    }
}

void Tjxqmr_main::TrayIconClick()
{
    // showNormal brings back a hidden or minimized window; raise and activateWindow put it in
    // front with focus.
    showNormal();
    raise();
    activateWindow();
    mainWindowShown = true;
}

// Sent to the tray: the window leaves the task bar and is reached through the icon only.
void Tjxqmr_main::AppEvents1Minimize()
{
    if (trayIcon)
        hide();
    else
        showMinimized();  // without a tray the task bar is the only way back
    mainWindowShown = false;
}

void Tjxqmr_main::CaptionButton1Click()
{
    AppEvents1Minimize();
}

}  // namespace varnelo
