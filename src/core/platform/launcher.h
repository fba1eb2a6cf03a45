#pragma once
// Opening addresses and files in other programs. Addresses always travel as single
// arguments of a started program, never through a shell command line.
#include <QString>
#include <QStringList>

namespace varnelo {

class Launcher {
public:
    virtual ~Launcher() = default;
    // The desktop's default action for an address, file or folder.
    virtual bool openDefault(const QString& target) = 0;
    // Starts a program with arguments, detached from this one.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Full path of the program that opens the page `htmlFile`; empty when none is found.
    virtual QString findBrowser(const QString& htmlFile) = 0;
    // Hands a message to the mail program; returns its exit status (0 sent to the composer).
    virtual int sendMail(const QString& subject, const QString& body, const QStringList& attachments) = 0;
};

// The launcher of the real desktop: xdg-open, xdg-mime, xdg-email and the browsers in PATH.
class DesktopLauncher : public Launcher {
public:
    bool openDefault(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findBrowser(const QString& htmlFile) override;
    int sendMail(const QString& subject, const QString& body, const QStringList& attachments) override;

    // The program named by the Exec line of a desktop entry's text, or empty.
    static QString programOfDesktopEntry(const QString& entryText);
};

}  // namespace varnelo
