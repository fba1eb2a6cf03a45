#pragma once
// Opening addresses and files in other programs. Addresses always travel as single
// arguments of a started program, never through a shell command line.
#include "core/platform/mailrequest.h"

#include <QString>
#include <QStringList>

namespace varnelo {

class Launcher {
public:
    virtual ~Launcher() = default;
    // The desktop's default action for an address, file or folder; an address without a scheme
    // is opened as "http://" and the address (AddressToOpen).
    virtual bool openDefault(const QString& target) = 0;
    // Starts a program with arguments, detached from this one.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Full path of the program that opens the page `htmlFile`; empty when none is found.
    virtual QString findBrowser(const QString& htmlFile) = 0;
    // Hands a message to the desktop's mail program (kMailProgram with MailArguments); gives
    // 0 when the program took it, otherwise its exit status, or -1 when it could not be started.
    virtual int sendMail(const MailRequest& request) = 0;
};

}  // namespace varnelo
