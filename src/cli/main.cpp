// Entry of varnelo-cli: standard streams, the terminal and the password prompt around RunCli.
#include "cli/cli.h"

#include <QCoreApplication>
#include <QStringConverter>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as it was before echo went off, for a Ctrl-C during the prompt.
struct termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreEchoAndQuit(int signal)
{
    if (echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line from standard input, without its line end; nothing at the end of the input.
std::optional<QByteArray> ReadLine()
{
    QByteArray line;
    char c;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return line.isEmpty() ? std::nullopt : std::optional(line);
        if (c == '\n')
            break;
        line.append(c);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// On a terminal a password is typed without echo; from a pipe it is the next line.
std::optional<QString> AskSecret(const QString& prompt)
{
    if (!::isatty(STDIN_FILENO)) {
        const std::optional<QByteArray> line = ReadLine();
        return line ? std::optional(QString::fromUtf8(*line)) : std::nullopt;
    }
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const bool canHide = ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (canHide) {
        struct termios silent = savedTerminal;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        silent.c_lflag |= ECHONL;
        echoOff = 1;
        std::signal(SIGINT, RestoreEchoAndQuit);
        std::signal(SIGTERM, RestoreEchoAndQuit);
        std::signal(SIGHUP, RestoreEchoAndQuit);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const std::optional<QByteArray> line = ReadLine();
    if (canHide) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoOff = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }
    return line ? std::optional(QString::fromUtf8(*line)) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    varnelo::cli::CliIo io{out, err, [] { return AskSecret(QStringLiteral("Password: ")); },
                           ::isatty(STDERR_FILENO) == 1, &AskSecret};
    const int code =
        varnelo::cli::RunCli(QCoreApplication::arguments().mid(1), io, QCoreApplication::applicationDirPath());
    out.flush();
    err.flush();
    return code;
}
