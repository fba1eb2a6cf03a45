#pragma once
#include "core/platform/launcher.h"

namespace varnelo {

// The launcher of the real desktop: xdg-open, xdg-mime, xdg-email and the browsers in PATH.
class DesktopLauncher : public Launcher {
public:
    bool openDefault(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findBrowser(const QString& htmlFile) override;
    int sendMail(const MailRequest& request) override;

    // The program named by the Exec line of a desktop entry's text, or empty.
    static QString programOfDesktopEntry(const QString& entryText);
};

}  // namespace varnelo
