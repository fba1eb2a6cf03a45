#pragma once
// What the running program answers on its socket: "addurl" hands a page to the add dialog,
// "mysearch" lists the current user's bookmarks for a client, "visit" counts a visit of one of
// them that a client opened. All run on the window's thread and read the window's state; none
// shows a box of its own.
#include <QJsonObject>
#include <functional>

namespace varnelo {

class CommandContext;
class InstanceChannel;

class AutomationCommands {
public:
    // `addPendingBookmark` brings the window up, above everything for the call, and runs the
    // add command on the pending page.
    AutomationCommands(const CommandContext& context, std::function<void()> addPendingBookmark)
        : c_(context), addPendingBookmark_(std::move(addPendingBookmark))
    {
    }

    // Installs the handlers of "addurl", "mysearch" and "visit" on the channel.
    void serveOn(InstanceChannel& channel);

    QJsonObject addUrl(const QJsonObject& request);
    QJsonObject mySearch(const QJsonObject& request);
    QJsonObject visit(const QJsonObject& request);

private:
    const CommandContext& c_;
    std::function<void()> addPendingBookmark_;
};

}  // namespace varnelo
