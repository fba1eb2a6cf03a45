#pragma once
// The add and edit commands: they open the bookmark dialog on a new or the current row and
// refresh the views after a save.
namespace varnelo {

class Tjxqmr_main;

class AddEditCommands {
public:
    explicit AddEditCommands(Tjxqmr_main& window) : w_(window) {}

    void jxaddClick();
    void jxeditClick();

private:
    void RememberSaved();
    void ShowNewCategory();
    void ReopenAtSaved();

    Tjxqmr_main& w_;
};

}  // namespace varnelo
