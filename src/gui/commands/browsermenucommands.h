#pragma once
// The browser's shortcut menu from the window: its editor, and a form-fill entry made in one
// step from the current bookmark.
namespace varnelo {

class CommandContext;

class BrowserMenuCommands {
public:
    explicit BrowserMenuCommands(const CommandContext& context) : c_(context) {}

    // "Edit Browser Shortcut Menu": the editor, modal over the window.
    void editBrowserMenu();
    // "Add Bookmark to Browser Shortcut Menu": an entry named by the current row's title that
    // types its address; no dialog and no message.
    void addCurrentToBrowserMenu();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
