#pragma once
// Commands on the rows chosen in the grid that open no dialog: delete, mark, subscribe and
// select all, and the rule that says which rows a grid command acts on.
#include <QList>
#include <functional>

namespace varnelo {

class Tjxqmr_main;

class BookmarkCommands {
public:
    explicit BookmarkCommands(Tjxqmr_main& window) : w_(window) {}

    // Two or more selected rows: those, in list order; otherwise the list's current row alone.
    QList<int> ActedOnRows() const;
    // Moves the list's current row to each acted-on row in turn and runs `visit` there; the
    // current row is the last one visited afterwards. Stops early when `visit` returns false.
    void ForEachActedOnRow(const std::function<bool()>& visit);

    void jxdelClick();
    void grid_markerClick();
    void grid_dzClick();
    void SelectAll1Click();

private:
    void ToggleFlag(const char* column);

    Tjxqmr_main& w_;
};

}  // namespace varnelo
