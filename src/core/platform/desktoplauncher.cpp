#include "core/platform/desktoplauncher.h"

#include "core/platform/addressscheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace varnelo {
namespace {

constexpr int kMailAnswerMs = 3000;

QString runForOutput(const QString& program, const QStringList& arguments)
{
    // A missing program gives the same empty result as a failed run.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess p;
    p.start(program, arguments, QIODevice::ReadOnly);
    // Output is used only after a normal exit with code 0 within 3 seconds; kill() ends a run that
    // is still hanging.
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        return {};
    }
    // trimmed() drops the newline the tool prints after its answer.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString desktopEntryText(const QString& entryName)
{
    // The user's application folders come first, then the two system folders; the first readable
    // file wins.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    folders << QStringLiteral("/usr/share/applications") << QStringLiteral("/usr/local/share/applications");
    for (const QString& folder : folders) {
        QFile f(QDir(folder).filePath(entryName));
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    return {};
}

}  // namespace

bool DesktopLauncher::openDefault(const QString& target)
{
    return startProgram(QStringLiteral("xdg-open"), {AddressToOpen(target)});
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments)
{
    // Reports only whether the program started; it is not watched afterwards.
    return QProcess::startDetached(program, arguments);
}

QString DesktopLauncher::programOfDesktopEntry(const QString& entryText)
{
    // An Exec line counts only inside the [Desktop Entry] group; each "[" line begins a new group
    // and resets the flag.
    bool inEntry = false;
    for (const QString& raw : entryText.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]";
        else if (inEntry && line.startsWith(QStringLiteral("Exec="))) {
            // mid(5) drops "Exec=", and splitCommand honours quotes.
            const QStringList words = QProcess::splitCommand(line.mid(5));
            for (const QString& w : words) {
                // For example "env MOZ_X=1 firefox %u" skips "env" and "MOZ_X=1" and settles on
                // "firefox".
                if (w == u"env" || w.contains(u'='))
                    continue;  // "env VAR=value program ..."
                const QString found = QStandardPaths::findExecutable(w);
                // Only the first remaining word is tried. A PATH match wins; otherwise the word
                // itself is returned when it is an executable path such as "/opt/b/browser", and
                // empty when it is neither.
                return found.isEmpty() && QFileInfo(w).isExecutable() ? w : found;
            }
        }
    }
    return {};
}

QString DesktopLauncher::findBrowser(const QString& htmlFile)
{
    Q_UNUSED(htmlFile);  // every page opens with the handler of text/html
    const QString entry = runForOutput(
        QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!entry.isEmpty()) {
        // Only the first name before any ";" in the answer is used.
        const QString program = programOfDesktopEntry(desktopEntryText(entry.split(u';').first()));
        if (!program.isEmpty())
            return program;
    }
    // $BROWSER is a colon-separated list, and each item may carry arguments, so only its first
    // word is looked up.
    for (const QString& candidate : qEnvironmentVariable("BROWSER").split(u':', Qt::SkipEmptyParts)) {
        const QString found = QStandardPaths::findExecutable(QProcess::splitCommand(candidate).value(0));
        if (!found.isEmpty())
            return found;
    }
    // The order of this list decides which installed browser is preferred.
    for (const char* name :
         {"firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome", "google-chrome-stable",
          "brave-browser", "microsoft-edge", "epiphany", "falkon", "konqueror", "midori", "qutebrowser"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    // Without a known browser the desktop's opener still shows pages in whatever handles them.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

int DesktopLauncher::sendMail(const MailRequest& request)
{
    if (QStandardPaths::findExecutable(kMailProgram).isEmpty())
        return -1;
    // The process is created on the heap so it can outlive this call when the mail program keeps
    // running.
    auto* process = new QProcess;
    process->start(kMailProgram, MailArguments(request));
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    // xdg-email ends at once when it cannot find a mail program; a mail program it runs in the
    // foreground keeps it going until the user sends, and the window must not wait for that.
    if (process->waitForFinished(kMailAnswerMs)) {
        // The result is the tool's exit code, or -1 when it crashed.
        const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        delete process;
        return status;
    }
    // The process deletes itself once it finishes. The call returns 0 while the mail program is
    // still open.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return 0;
}

}  // namespace varnelo
