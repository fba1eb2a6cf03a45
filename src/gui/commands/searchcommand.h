#pragma once
// The search command: shows the search dialog, then lists the local result in the
// "Search Result" tab or sends the text to the chosen web search engines.
namespace varnelo {

class CommandContext;

class SearchCommand {
public:
    explicit SearchCommand(const CommandContext& context) : c_(context) {}

    void openSearch();
    // One browser start per engine checked in the dialog, in the engines' order.
    void SearchWeb();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
