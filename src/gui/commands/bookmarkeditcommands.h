#pragma once
// The add and edit commands: they open the bookmark dialog on a new or the current row and
// refresh the views after a save.
namespace varnelo {

class CommandContext;

class BookmarkEditCommands {
public:
    explicit BookmarkEditCommands(const CommandContext& context) : c_(context) {}

    void addBookmark();
    void editBookmark();

private:
    void rememberSaved();
    void showNewCategory();
    void reopenAtSaved();

    const CommandContext& c_;
};

}  // namespace varnelo
