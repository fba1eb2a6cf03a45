#pragma once
// The add and edit commands: they open the bookmark dialog on a new or the current row and
// refresh the views after a save.
namespace varnelo {

class MainWindow;

class BookmarkEditCommands {
public:
    explicit BookmarkEditCommands(MainWindow& window) : w_(window) {}

    void addBookmark();
    void editBookmark();

private:
    void rememberSaved();
    void showNewCategory();
    void reopenAtSaved();

    MainWindow& w_;
};

}  // namespace varnelo
