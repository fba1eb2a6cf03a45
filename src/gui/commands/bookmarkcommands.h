#pragma once
// Commands on the rows chosen in the grid that open no dialog: delete, mark, subscribe and
// select all, and the rule that says which rows a grid command acts on.
#include "core/bookmarks/bookmarkstore.h"

#include <QList>
#include <functional>

namespace varnelo {

class CommandContext;

class BookmarkCommands {
public:
    explicit BookmarkCommands(const CommandContext& context) : c_(context) {}

    // Two or more selected rows: those, in list order; otherwise the list's current row alone.
    QList<int> actedOnRows() const;
    // Moves the list's current row to each acted-on row in turn and runs `visit` there; the
    // current row is the last one visited afterwards. Stops early when `visit` returns false.
    void forEachActedOnRow(const std::function<bool()>& visit);

    void deleteChosen();
    void toggleMarked();
    void toggleSubscribed();
    void selectAll();

private:
    void toggleFlag(BookmarkFlag flag);

    const CommandContext& c_;
};

}  // namespace varnelo
