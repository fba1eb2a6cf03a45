#pragma once
// The search command: shows the search dialog, then lists the local result in the
// "Search Result" tab or sends the text to the chosen web search engines.
namespace varnelo {

class Tjxqmr_main;

class SearchCommand {
public:
    explicit SearchCommand(Tjxqmr_main& w) : w_(w) {}

    void jxqueryClick();
    // One browser start per engine checked in the dialog, in the engines' order.
    void SearchWeb();

private:
    Tjxqmr_main& w_;
};

}  // namespace varnelo
