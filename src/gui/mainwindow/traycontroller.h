#pragma once
// The tray icon and its menu: the user's bookmarks drawn from a TrayTree, the "Search Result"
// submenu and the fixed entries. It runs no command itself; it asks for them through signals.
#include "core/bookmarks/traytree.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace varnelo {

class Connection;
class ResultSet;
class TrayTreeReader;

class TrayController : public QObject {
    Q_OBJECT
public:
    // The menu belongs to `window`; `windowShown` tells which way the hide/show entry reads when
    // the menu opens. The icon exists only where the desktop has a tray.
    TrayController(QWidget* window, std::function<bool()> windowShown);
    ~TrayController() override;

    QMenu* menu() const { return menu_; }
    QMenu* searchResultMenu() const { return searchResult_; }  // null while the menu is empty
    bool hasIcon() const { return icon_ != nullptr; }
    void hideIcon();

    // Reads the user's bookmarks and draws them; a user without bookmarks gets an empty menu.
    Status rebuild(Connection& db, const QString& user, const SortSetting& sort, TrayTree::Limits limits);
    // The same, drawn while the program waits for input: the fixed entries at once, then one
    // category a turn of the event loop. Opening the menu first draws what is left, so it always
    // shows the whole menu. A failure clears the menu and is told through buildFailed.
    void rebuildInIdleTime(Connection& db, const QString& user, const SortSetting& sort, TrayTree::Limits limits);
    bool drawing() const { return pendingReader_ != nullptr; }
    void finishDrawing();
    void clear();
    // Puts the first rows of the list into the "Search Result" submenu. An empty menu or an empty
    // list leaves the submenu as it is.
    void fillSearchResult(ResultSet& list, TrayTree::Limits limits);
    // "Search Bookmark" is off while the search dialog is up.
    void setSearchEnabled(bool enabled);

signals:
    void bookmarkChosen(qint64 id);
    void searchRequested();
    void openMarkedRequested();
    void openSubscribedRequested();
    void toggleWindowRequested();
    void exitRequested();
    void iconClicked();
    void buildFailed(const QString& message);

private:
    void draw();
    void drawFixedEntries();
    void drawCategory(const TrayTree::Category& category);
    void drawNextCategory();
    // A bookmark entry: the caption, the id in its data; its submenu tells when it is chosen.
    void addBookmark(QMenu* menu, const TrayTree::Bookmark& bookmark);
    void chooseEntry(QAction* entry);
    void prepareToShow();

    std::function<bool()> windowShown_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QList<QMenu*> submenus_;  // every menu drawn below menu_, removed with the next drawing
    QMenu* searchResult_ = nullptr;
    QAction* categoriesEnd_ = nullptr;  // the separator below the categories
    QPointer<QAction> searchAction_;
    QPointer<QAction> toggleAction_;
    TrayTree tree_;
    QIcon bookmarkIcon_;  // shared by every bookmark entry: one set of pixmaps, not one each
    QIcon folderIcon_;
    std::unique_ptr<TrayTreeReader> pendingReader_;  // the categories still to draw
    QTimer* idleDrawing_ = nullptr;
};

}  // namespace varnelo
