#pragma once
// Handing bookmarks to other programs: the current bookmark on the system clipboard in one of
// three forms, and the chosen bookmarks e-mailed as an exchange file.
#include "core/exchange/clipboardtext.h"

namespace varnelo {

class CommandContext;

class ShareCommands {
public:
    explicit ShareCommands(const CommandContext& context) : c_(context) {}

    // Replaces the clipboard's contents with the current row in the form.
    void copyToClipboard(ClipboardForm form);
    // Writes the acted-on rows to the program folder's exchange file and opens the mail program
    // with a message that carries it; says so when no mail program could be started.
    void emailBookmarks();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
