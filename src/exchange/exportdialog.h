#pragma once
// The export dialog and the menu command that opens it.
namespace varnelo {

class Tjxqmr_main;

class ExportCommands {
public:
    explicit ExportCommands(Tjxqmr_main& window) : w_(window) {}
    void ExporttoIEBookmarks1Click();

private:
    Tjxqmr_main& w_;
};

}  // namespace varnelo
