#pragma once
// Help and about: the help window on a topic or on its contents, the product's web site in the
// browser, and the about box.
#include <QPointer>
#include <QString>

namespace varnelo {

class CommandContext;
class HelpWindow;

class HelpCommands {
public:
    HelpCommands(const CommandContext& context, QString helpFolder) : c_(context), helpFolder_(std::move(helpFolder)) {}
    ~HelpCommands();

    // The help window on the topic's page, above whatever window asked for it.
    void showTopic(int topic);
    void showContents();
    void openHomepage();
    void showAbout();

private:
    const CommandContext& c_;
    QString helpFolder_;
    QPointer<HelpWindow> helpWindow_;
};

}  // namespace varnelo
