#include "support/recordinglauncher.h"

#include "core/platform/addressscheme.h"

namespace varnelo::test {

// Records what the desktop would be handed, scheme added as the real launcher adds it.
bool RecordingLauncher::openDefault(const QString& target)
{
    launches.push_back({QStringLiteral("open"), {AddressToOpen(target)}});
    return true;
}

bool RecordingLauncher::startProgram(const QString& program, const QStringList& arguments)
{
    launches.push_back({program, arguments});
    return true;
}

QString RecordingLauncher::findBrowser(const QString& htmlFile)
{
    ++browserLookups;
    lastLookup = htmlFile;
    return browser;
}

int RecordingLauncher::sendMail(const MailRequest& request)
{
    launches.push_back({kMailProgram, MailArguments(request)});
    return mailStatus;
}

}  // namespace varnelo::test
