#pragma once
// The search command: shows the search dialog, then lists the local result in the
// "Search Result" tab or sends the text to the chosen web search engines.
namespace varnelo {

class MainWindow;

class SearchCommand {
public:
    explicit SearchCommand(MainWindow& w) : w_(w) {}

    void openSearch();
    // One browser start per engine checked in the dialog, in the engines' order.
    void SearchWeb();

private:
    MainWindow& w_;
};

}  // namespace varnelo
