#pragma once
// The "Edit Bookmark Category" command: the category editor over the window, and the views
// shown anew when it changed the user's categories.
namespace varnelo {

class CommandContext;

class CategoryCommands {
public:
    explicit CategoryCommands(const CommandContext& context) : c_(context) {}
    void editCategories();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
