/*
 * Starts the real program as a child process and ends it again. environmentFor copies the system
 * environment and points it at the test's folders with offscreen display. start launches the
 * program with that environment and polls the instance socket until it answers. stop, which the
 * destructor also calls, sends a terminate and falls back to kill. endProgramServing ends a
 * program this object did not start, finding its process through the peer credentials of the
 * socket.
 */
#include "support/runningprogram.h"

#include "core/platform/instancechannel.h"
#include "support/environment.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <csignal>
#include <sys/socket.h>

namespace varnelo::test {

RunningProgram::RunningProgram(const TestEnvironment& env) : env_(env) {}

RunningProgram::~RunningProgram()
{
    stop();
}

QProcessEnvironment RunningProgram::environmentFor(const TestEnvironment& env)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("VARNELO_HOME"), env.programFolder());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), env.runtimeFolder());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), env.root() + QStringLiteral("config"));
    e.insert(QStringLiteral("XDG_STATE_HOME"), env.stateFolder());
    e.insert(QStringLiteral("HOME"), env.homeFolder());
    return e;
}

bool RunningProgram::waitForSocket(const QString& socketPath, int timeoutMs)
{
    // Each round probes for up to 200 ms and then sleeps 20 ms, so the wait can run past timeoutMs
    // by up to one round of about 220 ms.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (InstanceChannel::isServed(socketPath, 200))
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool RunningProgram::endProgramServing(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000))
        return false;
    // SO_PEERCRED gives the process id of the server at the other end of the local socket, and an
    // id of zero or less is treated as no server.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || peer.pid <= 0)
        return false;
    // The connection is dropped before the signal is sent.
    socket.abort();
    ::kill(peer.pid, SIGTERM);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Signal 0 only tests whether the process still exists, so a nonzero result means it is
        // gone.
        if (::kill(peer.pid, 0) != 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QString RunningProgram::socketPath() const
{
    return env_.runtimeFolder() + QStringLiteral("varnelo/instance");
}

bool RunningProgram::start(const QString& executable, int timeoutMs)
{
    process_.setProcessEnvironment(environmentFor(env_));
    // Only the child's error output goes to the test's own error output.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(executable, {});
    if (!process_.waitForStarted(10000))
        return false;
    return waitForSocket(socketPath(), timeoutMs);
}

void RunningProgram::stop()
{
    // Nothing happens for a process that was never started or has already finished, so the
    // destructor's call after an explicit stop does nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // A terminate is sent first, with 10 s to finish, and only then a kill with 5 s more.
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

}  // namespace varnelo::test
