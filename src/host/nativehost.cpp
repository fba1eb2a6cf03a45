/*
 * Reads the browser extension's length-prefixed frames from one descriptor and writes an answer
 * frame for each request to another. run collects bytes and hands each whole frame to answer.
 * answer serves menu entries, form fill content and popup settings itself, and relays every other
 * command to the running program's socket, starting the program first if nothing answers there.
 * Errors are logged to standard error and also sent back as error answers, so the extension gets a
 * frame in their place.
 */
#include "host/nativehost.h"

#include "core/platform/automationprotocol.h"
#include "core/platform/browsermenu.h"
#include "core/platform/instancechannel.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/settings/commonsettings.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace varnelo {

using namespace automation;

namespace {

void Log(const QString& message)
{
    std::fprintf(stderr, "varnelo-host: %s\n", qPrintable(message));
    std::fflush(stderr);
}

// Loops because write may take only part of the bytes. It retries on EINTR and gives up on an
// error or a zero-byte write.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The answer to "addurl" comes when the person closes the add dialog; others come at once.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kAnswerTimeoutMs = 60000;

}  // namespace

NativeHost::NativeHost(QString socketPath, Registry& registry, QString programExecutable)
    : socketPath_(std::move(socketPath)), registry_(registry), programExecutable_(std::move(programExecutable))
{
}

int NativeHost::run(int inputFd, int outputFd)
{
    QByteArray buffer;
    char chunk[64 * 1024];
    // Reads up to 64 KiB at a time. The buffer may hold half a frame or several frames, so the
    // inner loop drains it.
    while (true) {
        const ssize_t n = ::read(inputFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Log(QStringLiteral("the input cannot be read"));
            return 1;
        }
        if (n == 0) {
            if (!buffer.isEmpty())
                Log(QStringLiteral("the input ended in the middle of a message"));
            return 0;
        }
        buffer.append(chunk, n);
        while (true) {
            const qsizetype before = buffer.size();
            // TakeFrame either fails, gives no frame yet while the buffer holds less than a whole
            // one, or takes the next frame from the front of the buffer.
            Result<std::optional<QJsonObject>> frame = TakeFrame(buffer, LengthOrder::Native);
            if (!frame.ok()) {
                Log(frame.message());
                if (!WriteAll(outputFd, EncodeFrame(ErrorAnswer(frame.error(), kBadRequest), LengthOrder::Native)))
                    return 1;
                // After a length beyond the limit the input cannot be followed any further.
                if (buffer.size() == before)
                    return 1;
                continue;
            }
            if (!frame.value().has_value())
                break;
            // The answer is passed through FitAnswer with the frame size limit before it is
            // encoded.
            const QJsonObject reply = FitAnswer(answer(*frame.value()), kMaxFrameSize);
            if (!WriteAll(outputFd, EncodeFrame(reply, LengthOrder::Native))) {
                Log(QStringLiteral("the browser no longer reads the answers"));
                return 1;
            }
        }
    }
}

QJsonObject NativeHost::answer(const QJsonObject& request)
{
    // A missing or non-string command becomes an empty string, so it is relayed like any unknown
    // command.
    const QString command = request.value(kCommand).toString();
    if (command == kMenuEntries)
        return menuEntries();
    if (command == kFill)
        return fill(request);
    if (command == kPopupSettings)
        return popupSettings();
    return relay(request);
}

QJsonObject NativeHost::menuEntries()
{
    const BrowserMenu menu(registry_, QString());
    QJsonArray entries;
    for (const QString& name : menu.entryNames())
        entries.append(QJsonObject{{kName, name}, {QStringLiteral("contexts"), menu.contexts(name)}});
    QJsonObject reply = SuccessAnswer();
    reply.insert(kEntries, entries);
    return reply;
}

QJsonObject NativeHost::fill(const QJsonObject& request)
{
    // Without a string name the request is refused as a bad request before the registry is read.
    if (!request.value(kName).isString())
        return ErrorAnswer(QStringLiteral("fill needs the name of a menu entry."), kBadRequest);
    const Result<QString> content = BrowserMenu(registry_, QString()).formFillContent(request.value(kName).toString());
    if (!content)
        return ErrorAnswer(content.error());
    QJsonObject reply = SuccessAnswer();
    reply.insert(kContent, *content);
    return reply;
}

// Whether the popup opens with the recently visited bookmarks, and how many: the installation's
// settings, read from the file so that the program need not run.
QJsonObject NativeHost::popupSettings()
{
    const Result<IniFile> ini = IniFile::load(ProgramFolder(programFolder).settings());
    if (!ini)
        return ErrorAnswer(ini.error());
    const CommonSettings settings = CommonSettings::read(*ini);
    QJsonObject reply = SuccessAnswer();
    reply.insert(kRecentShown, settings.existIcon);
    reply.insert(kRecentCount, settings.ieBookmarksNumber);
    return reply;
}

QJsonObject NativeHost::relay(const QJsonObject& request)
{
    // The socket is checked first, so a running program is used as it is. Only when nothing
    // answers is the program started and waited for.
    if (!InstanceChannel::isServed(socketPath_) && !startProgram())
        return ErrorAnswer(QStringLiteral("Varnelo is not running and could not be started."), kAppNotRunning);
    // Only addurl waits on a person, so it passes -1 as the answer timeout instead of 60 seconds.
    // Connecting gets 3 seconds either way.
    const bool waitsForPerson = request.value(kCommand).toString() == kAddUrl;
    const Result<QJsonObject> reply =
        InstanceChannel::request(socketPath_, request, kConnectTimeoutMs, waitsForPerson ? -1 : kAnswerTimeoutMs);
    if (!reply) {
        Log(reply.message());
        return ErrorAnswer(reply.error());
    }
    return *reply;
}

bool NativeHost::startProgram()
{
    // An empty path, or a file that cannot be executed, is refused before any start is tried.
    if (programExecutable_.isEmpty() || !QFileInfo(programExecutable_).isExecutable()) {
        Log(QStringLiteral("no program to start at \"%1\"").arg(programExecutable_));
        return false;
    }
    // The program must not write into the frames on standard output, nor hold the browser's pipes.
    QProcess program;
    program.setProgram(programExecutable_);
    program.setStandardInputFile(QProcess::nullDevice());
    program.setStandardOutputFile(QProcess::nullDevice());
    if (!program.startDetached()) {
        Log(QStringLiteral("\"%1\" could not be started").arg(programExecutable_));
        return false;
    }
    // Polls every 50 milliseconds; with the default of 5000 that is about 100 checks before giving
    // up.
    const QDeadlineTimer deadline(startWaitMs);
    while (!deadline.hasExpired()) {
        if (InstanceChannel::isServed(socketPath_))
            return true;
        QThread::msleep(50);
    }
    Log(QStringLiteral("the program did not open its socket in time"));
    return false;
}

}  // namespace varnelo
