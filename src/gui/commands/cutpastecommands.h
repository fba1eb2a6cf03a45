#pragma once
// Cut, copy and paste of bookmarks between subcategories of the current user. Cut and copy only
// remember the chosen rows; the paste moves or copies them into the subcategory shown then.
// The system clipboard is not involved.
#include <QList>

namespace varnelo {

class CommandContext;

// The rows of the last cut or copy. It outlives a logoff and a change of user; the store then
// passes over rows that are not the current user's.
struct PasteBuffer {
    QList<qint64> ids;
    bool copyMode = false;  // false after a cut
};

class CutPasteCommands {
public:
    explicit CutPasteCommands(const CommandContext& context) : c_(context) {}

    void cut() { remember(false); }
    void copy() { remember(true); }
    // Into the shown category and subcategory; refused on the "Search Result" tab.
    void paste();

    const PasteBuffer& buffer() const { return buffer_; }

private:
    void remember(bool copyMode);

    const CommandContext& c_;
    PasteBuffer buffer_;
};

}  // namespace varnelo
