/*
 * Writes failure and event lines under one mutex. Each call turns its text into a single line,
 * prints it to stderr, and appends it with a local ISO time stamp to the log file under the state
 * folder. The folders and the file are created when missing. Every file step gives up silently
 * when it fails. LogEvent writes in exactly the same way as LogFailure.
 */
#include "core/common/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnelo {
namespace {

// Keeps the stderr print and the file append of one call together, so lines from different threads
// do not interleave.
QMutex logMutex;

QString StateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty())
        return QDir::cleanPath(state);
    // An XDG_STATE_HOME that is set but empty counts as unset.
    return QDir::homePath() + QStringLiteral("/.local/state");
}

// One line: the context, the reason, no line breaks inside.
QString LogLine(const QString& context, const QString& reason)
{
    QString line = context + QStringLiteral(": ") + (reason.isEmpty() ? QStringLiteral("no reason was given") : reason);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

void AppendToFile(const QString& line)
{
    const QString folder = StateFolder() + QStringLiteral("/varnelo");
    // The parent folders are made with default modes. Only the program's own folder goes through
    // mkdir with 0700, and an existing one keeps its mode.
    if (!QDir().mkpath(StateFolder()))
        return;
    const QByteArray folderName = QFile::encodeName(folder);
    if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST)
        return;
    const QByteArray fileName = QFile::encodeName(LogFile());
    // O_APPEND puts each write at the end of the file. The 0600 mode applies only when the file is
    // created.
    const int fd = ::open(fileName.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray bytes = (QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line + u'\n').toUtf8();
    qsizetype written = 0;
    // Repeats partial writes and retries after EINTR. Any other error, or a zero-byte write, stops
    // the loop with the line partly written.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
}

}  // namespace

QString LogFile()
{
    return StateFolder() + QStringLiteral("/varnelo/varnelo.log");
}

void LogFailure(const QString& context, const QString& reason)
{
    const QString line = LogLine(context, reason);
    const QMutexLocker lock(&logMutex);
    std::fprintf(stderr, "varnelo: %s\n", line.toLocal8Bit().constData());
    AppendToFile(line);
}

void LogEvent(const QString& context, const QString& what)
{
    LogFailure(context, what);
}

}  // namespace varnelo
