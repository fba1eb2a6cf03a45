#pragma once
// The library view: the category tabs, the subcategory bar, the bookmark grid, the
// "Search Result" tab, the caption of the current row, the bookmark list and its sort.
#include "core/search/listqueries.h"
#include "gui/widgets/viewlook.h"

#include <QObject>
#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace varnelo {

class BookmarkGrid;
class CategoryTabs;
class Connection;
class EmptyLibraryHint;
class DialogHost;
class NameInputDialog;
class ResultSet;
struct LastSearch;
class SessionController;
class SubcategoryBar;

// The place a save or a login asks the view to show again, once.
struct RememberedPlace {
    QString category, subcategory, title, address;
};

class LibraryView : public QObject {
    Q_OBJECT
public:
    LibraryView(QWidget& window, DialogHost& dialogs, Connection& db, const SessionController& session);

    // The dialogs the view opens or reads, made after it.
    void setDialogs(LastSearch* lastSearch, NameInputDialog* name);
    // Where the caption goes (the window's title), and who hears whether rows are shown.
    void setCaptionSink(std::function<void(const QString&)> sink) { captionSink_ = std::move(sink); }
    void setRowsShownSink(std::function<void(bool)> sink) { rowsShownSink_ = std::move(sink); }

    CategoryTabs* categoryTabs() const { return categoryTabs_; }
    SubcategoryBar* subcategoryBar() const { return subcategoryBar_; }
    BookmarkGrid* bookmarkGrid() const { return bookmarkGrid_; }
    // Stands in the grid's place while the logged-in user has no bookmarks.
    EmptyLibraryHint* emptyHint() const { return emptyHint_; }
    ResultSet* bookmarkList() const { return bookmarkList_; }
    ResultSet* categoryList() const { return categoryList_; }
    ResultSet* scratchList() const { return scratchList_; }

    const SortSetting& sort() const { return sort_; }
    // Sorts the shown list by the field and in the order; the grid menu's sort entries.
    void setSort(const QString& field, const QString& order);
    // Takes a stored sort without listing again (the user's settings).
    void useSort(const SortSetting& sort) { sort_ = sort; }
    ViewSettings& view() { return view_; }
    const ViewSettings& view() const { return view_; }
    void applyViewSettings();
    RememberedPlace& remembered() { return remembered_; }
    QString gridHint() const { return gridHint_; }  // the grid's hint as the program words it

    void setCaption(const QString& text);
    // The "Search Result" tab is recognised by a mark of its own, never by its caption.
    int resultTabIndex() const;
    // Adds the "Search Result" tab after the category tabs unless it is there; gives its index.
    int addResultTab();
    bool resultTabSelected() const;

    void fillCategoryTabs();
    void selectRememberedCategory();
    void showCategory();  // the tabs' change handler
    void buildSubcategoryButtons();
    void showSubcategory();
    void renameSubcategory(QToolButton* button);
    void closeSearchResult();
    // Builds and opens the result list for the search dialog's last kind and criteria.
    void openResultView();
    void bookmarkRowChanged();  // the list's record change

    // Nobody logged in: tabs, bar, grid and list cleared.
    void clear();
    // A user logged in: the tabs filled, the recent result or the remembered category shown.
    // Whether the recent result is what is shown.
    bool showAfterLogin();

private:
    QWidget& window_;
    DialogHost& dialogs_;
    Connection& db_;
    const SessionController& session_;
    LastSearch* lastSearch_ = nullptr;
    NameInputDialog* nameDialog_ = nullptr;
    std::function<void(const QString&)> captionSink_;
    std::function<void(bool)> rowsShownSink_;

    ResultSet* bookmarkList_ = nullptr;
    ResultSet* categoryList_ = nullptr;
    ResultSet* subcategoryList_ = nullptr;
    ResultSet* scratchList_ = nullptr;
    CategoryTabs* categoryTabs_ = nullptr;
    SubcategoryBar* subcategoryBar_ = nullptr;
    BookmarkGrid* bookmarkGrid_ = nullptr;
    EmptyLibraryHint* emptyHint_ = nullptr;

    SortSetting sort_;
    ViewSettings view_;
    RememberedPlace remembered_;
    QString gridHint_;
};

}  // namespace varnelo
