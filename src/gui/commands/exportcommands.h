#pragma once
// The "Export" menu command: opens the export dialog over the window.

namespace varnelo {

class CommandContext;

class ExportCommands {
public:
    explicit ExportCommands(const CommandContext& context) : c_(context) {}
    void openExportDialog();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
