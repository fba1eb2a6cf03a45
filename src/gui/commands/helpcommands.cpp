#include "gui/commands/helpcommands.h"

#include "core/install/helptopics.h"
#include "core/platform/launcher.h"
#include "core/platform/productinfo.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/aboutdialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/helpwindow.h"
#include "gui/mainwindow/sessioncontroller.h"

#include <QApplication>

namespace varnelo {

HelpCommands::~HelpCommands()
{
    delete helpWindow_;
}

void HelpCommands::showTopic(int topic)
{
    // A modal dialog blocks every other window but its own children, so the help it asks for is
    // made its child; otherwise the help belongs to the main window.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = &c_.window();
    if (!helpWindow_ || helpWindow_->parentWidget() != owner) {
        delete helpWindow_;
        helpWindow_ = new HelpWindow(helpFolder_, owner);
    }
    if (topic == help::kContents)
        helpWindow_->showContents();
    else
        helpWindow_->showTopic(topic);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void HelpCommands::showContents()
{
    showTopic(help::kContents);
}

void HelpCommands::openHomepage()
{
    const QString address = QStringLiteral("http://") + product::kWebSite;
    const QString browser = c_.session().browserPath();
    if (browser.isEmpty() || !c_.launcher().startProgram(browser, {address}))
        c_.launcher().openDefault(address);
}

void HelpCommands::showAbout()
{
    AboutDialog about(c_.launcher(), &c_.window());
    about.adjustSize();
    PlaceOverMainWindow(&about, &c_.window(), 70);
    c_.dialogs().showModalDialog(&about);
}

}  // namespace varnelo
