#pragma once
// Stands in for the desktop: records what would have been opened, opens nothing.
#include "core/platform/launcher.h"

#include <vector>

namespace varnelo::test {

struct Launch {
    QString program;  // "open" for the default action, otherwise the program started
    QStringList arguments;
};

class RecordingLauncher : public Launcher {
public:
    bool openDefault(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findBrowser(const QString& htmlFile) override;
    int sendMail(const MailRequest& request) override;

    QString browser = QStringLiteral("/usr/bin/test-browser");  // what findBrowser answers
    int mailStatus = 0;                                         // what sendMail answers
    int browserLookups = 0;
    QString lastLookup;
    std::vector<Launch> launches;
};

}  // namespace varnelo::test
