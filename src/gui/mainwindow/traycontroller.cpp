/*
 * Builds and keeps the tray menu: a TrayTree read from the store becomes one submenu per category,
 * each holding a submenu of bookmark entries per subcategory, above a fixed block of commands.
 * rebuild reads the whole tree and draws it at once, while rebuildInIdleTime draws the fixed
 * block, then hands a TrayTreeReader to a zero-interval timer that draws one category per timeout
 * until the reader reaches its end. Every drawing begins with clear, which stops any pending
 * reader and sends the old submenus away. Chosen entries and commands leave only as signals, with
 * the bookmark id carried in each entry's data.
 */
#include "gui/mainwindow/traycontroller.h"

#include "core/bookmarks/traytreereader.h"
#include "core/store/resultset.h"
#include "gui/widgets/pictures.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace varnelo {
namespace {

// A name such as "R&D" becomes "R&&D", which the menu shows as "R&D" instead of underlining the D.
QString menuText(const QString& text)
{
    // QString::replace works in place and the argument is const, so a copy is changed.
    QString shown = text;
    return shown.replace(u'&', QStringLiteral("&&"));  // names from the data carry no access keys
}

}  // namespace

// The menu is made even where there is no tray, so menu() and the drawing methods always have a
// menu to work on; the controller and the menu are both children of the window.
TrayController::TrayController(QWidget* window, std::function<bool()> windowShown)
    : QObject(window), windowShown_(std::move(windowShown))
{
    setObjectName(QStringLiteral("trayController"));
    // Without a tray icon_ stays null, and hideIcon, hasIcon and the wiring below all test for
    // that.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(PictureIcon(Picture::Program), this);
        icon_->setToolTip(QStringLiteral("Right click it to open bookmarks menu"));
        icon_->show();
    }
    // Loaded once here and handed to every entry drawn later.
    bookmarkIcon_ = PictureIcon(Picture::AddBookmark);
    folderIcon_ = PictureIcon(Picture::Category);
    // One category a turn of the event loop: input is answered between two.
    idleDrawing_ = new QTimer(this);
    // A zero interval makes the timer fire whenever the event loop has nothing else queued.
    idleDrawing_->setInterval(0);
    connect(idleDrawing_, &QTimer::timeout, this, &TrayController::drawNextCategory);
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("trayMenu"));
    // Each opening first completes any idle drawing and sets the hide/show text.
    connect(menu_, &QMenu::aboutToShow, this, &TrayController::prepareToShow);
    if (icon_) {
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a plain click emits iconClicked; the right click opens the context menu set
            // above.
            if (reason == QSystemTrayIcon::Trigger)
                emit iconClicked();
        });
    }
}

TrayController::~TrayController() = default;

void TrayController::hideIcon()
{
    if (icon_)
        icon_->hide();
}

Status TrayController::rebuild(Connection& db, const QString& user, const SortSetting& sort, TrayTree::Limits limits)
{
    // On a failed read the old drawing is cleared and the error returned, so the menu does not
    // keep the previous user's bookmarks.
    Result<TrayTree> tree = TrayTree::build(db, user, sort, limits);
    if (!tree) {
        clear();
        return tree.error();
    }
    // The tree is kept because fillSearchResult later reads the search results into it.
    tree_ = std::move(tree).value();
    draw();
    return {};
}

void TrayController::rebuildInIdleTime(Connection& db, const QString& user, const SortSetting& sort,
                                       TrayTree::Limits limits)
{
    // Clearing first stops any earlier idle drawing, so two readers never draw into the same menu.
    clear();
    // The idle path draws straight from the reader and leaves tree_ without categories.
    tree_ = TrayTree();
    auto reader = std::make_unique<TrayTreeReader>(db, user, sort, limits);
    // A failure to start leaves the menu already cleared and is reported by signal, since this
    // method returns nothing.
    if (Status st = reader->start(); !st.ok()) {
        emit buildFailed(st.message());
        return;
    }
    if (reader->atEnd())
        return;  // a user without bookmarks has an empty menu
    // The fixed entries go first so that categoriesEnd_ exists and each category drawn later is
    // inserted above that separator.
    drawFixedEntries();
    pendingReader_ = std::move(reader);
    idleDrawing_->start();
}

void TrayController::drawNextCategory()
{
    // Guards against a timeout or a finishDrawing call that arrives after the reader has been
    // released.
    if (!pendingReader_)
        return;
    Result<TrayTree::Category> category = pendingReader_->readNext();
    // A failed read clears everything drawn so far, fixed entries included, and the failure is
    // told through buildFailed.
    if (!category) {
        clear();
        emit buildFailed(category.message());
        return;
    }
    drawCategory(*category);
    // Once the last category is drawn the reader goes and the timer stops, so drawing() turns
    // false.
    if (pendingReader_->atEnd()) {
        pendingReader_.reset();
        idleDrawing_->stop();
    }
}

void TrayController::finishDrawing()
{
    // Each call draws one category, and both the last category and a failure reset pendingReader_,
    // so the loop ends.
    while (pendingReader_)
        drawNextCategory();
}

void TrayController::clear()
{
    pendingReader_.reset();
    idleDrawing_->stop();
    // QMenu::clear deletes the actions the menu owns, which also nulls the QPointer members
    // searchAction_ and toggleAction_.
    menu_->clear();
    // A submenu may be the one whose entry was just chosen: it goes once that is over.
    for (QMenu* submenu : std::as_const(submenus_))
        submenu->deleteLater();
    submenus_.clear();
    // Both pointed into the menu just cleared; with searchResult_ null, fillSearchResult does
    // nothing until the fixed entries are drawn again.
    searchResult_ = nullptr;
    categoriesEnd_ = nullptr;
}

// The categories, the last name at the top, then the fixed entries:
//   -, Search Result, Search Bookmark, Browse Bookmarks Marked, Browse Bookmarks Subscribed, -, Hide Main Window, Exit
void TrayController::draw()
{
    clear();
    // A tree without categories leaves the menu empty, without even the fixed entries.
    if (tree_.isEmpty())
        return;
    drawFixedEntries();
    for (const TrayTree::Category& category : tree_.categories())
        drawCategory(category);
}

// A category goes below the ones drawn before it, above the fixed entries.
void TrayController::drawCategory(const TrayTree::Category& category)
{
    // Recorded in submenus_ so the next clear deletes it; the subcategory menus made by addMenu
    // are its children and go with it.
    auto* categoryMenu = new QMenu(menuText(category.name), menu_);
    categoryMenu->setIcon(folderIcon_);
    submenus_ << categoryMenu;
    // Inserting before the separator puts each new category below the ones already drawn.
    menu_->insertMenu(categoriesEnd_, categoryMenu);
    for (const TrayTree::Subcategory& subcategory : category.subcategories) {
        QMenu* subMenu = categoryMenu->addMenu(folderIcon_, menuText(subcategory.name));
        // One connection a submenu, not one an entry: thousands of entries are drawn at login.
        connect(subMenu, &QMenu::triggered, this, &TrayController::chooseEntry);
        for (const TrayTree::Bookmark& bookmark : subcategory.bookmarks)
            addBookmark(subMenu, bookmark);
    }
}

void TrayController::drawFixedEntries()
{
    // The separator is kept as the insertion point for categories.
    categoriesEnd_ = menu_->addSeparator();
    searchResult_ = menu_->addMenu(PictureIcon(Picture::Search), QStringLiteral("Search Result"));
    submenus_ << searchResult_;
    // The results submenu reports its entries through chooseEntry, like the subcategory submenus.
    connect(searchResult_, &QMenu::triggered, this, &TrayController::chooseEntry);
    searchAction_ = menu_->addAction(PictureIcon(Picture::Search), QStringLiteral("Search Bookmark"));
    QAction* marked = menu_->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Marked"));
    QAction* subscribed =
        menu_->addAction(PictureIcon(Picture::AddBookmark), QStringLiteral("Browse Bookmarks Subscribed"));
    menu_->addSeparator();
    toggleAction_ = menu_->addAction(PictureIcon(Picture::Tools), QStringLiteral("Hide Main Window"));
    QAction* exit = menu_->addAction(PictureIcon(Picture::Exit), QStringLiteral("Exit"));
    // Every command is only forwarded as a signal; the controller carries none of them out itself.
    connect(searchAction_, &QAction::triggered, this, &TrayController::searchRequested);
    connect(marked, &QAction::triggered, this, &TrayController::openMarkedRequested);
    connect(subscribed, &QAction::triggered, this, &TrayController::openSubscribedRequested);
    connect(toggleAction_, &QAction::triggered, this, &TrayController::toggleWindowRequested);
    connect(exit, &QAction::triggered, this, &TrayController::exitRequested);
}

void TrayController::addBookmark(QMenu* menu, const TrayTree::Bookmark& bookmark)
{
    QAction* entry = menu->addAction(bookmarkIcon_, menuText(bookmark.caption));
    // chooseEntry reads this id back as a 64-bit number.
    entry->setData(bookmark.id);
}

void TrayController::chooseEntry(QAction* entry)
{
    // Reached through the triggered signal of the submenu that holds the entry.
    emit bookmarkChosen(entry->data().toLongLong());
}

void TrayController::fillSearchResult(ResultSet& list, TrayTree::Limits limits)
{
    // searchResult_ is null while the menu is empty or cleared; during an idle drawing it already
    // exists, because the fixed entries are drawn first.
    if (!searchResult_ || list.recordCount() == 0)
        return;
    // The rows read into tree_ are then drawn from tree_.results(), replacing the submenu's
    // earlier entries.
    tree_.readResults(list, limits);
    searchResult_->clear();
    for (const TrayTree::Bookmark& bookmark : tree_.results())
        addBookmark(searchResult_, bookmark);
}

void TrayController::setSearchEnabled(bool enabled)
{
    // The QPointer is null before the fixed entries are drawn and after a clear.
    if (searchAction_)
        searchAction_->setEnabled(enabled);
}

void TrayController::prepareToShow()
{
    // windowShown_ is asked on every opening, so the text follows the window's current state.
    finishDrawing();  // a menu opened before it was whole shows everything at once
    if (toggleAction_)
        toggleAction_->setText(windowShown_() ? QStringLiteral("&Hide Main Window")
                                              : QStringLiteral("&Show Main Window"));
}

}  // namespace varnelo
