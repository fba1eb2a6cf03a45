/*
 * Turns SIGINT, SIGTERM and SIGHUP into a Qt signal through a socket pair: the handler writes one
 * byte to the first socket, a notifier on the second wakes the event loop, and readSignal takes
 * the byte and emits terminationRequested. The sockets are shared by the whole process.
 */
#include "gui/app/terminationwatch.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace varnelo {
namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int g_signalSockets[2] = {-1, -1};

extern "C" void WriteSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(QObject* parent) : QObject(parent)
{
    // When the sockets already exist or socketpair fails, notifier_ stays null, so this instance
    // sets no handlers and its destructor leaves them alone.
    if (g_signalSockets[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0)
        return;
    notifier_ = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatch::readSignal);
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

TerminationWatch::~TerminationWatch()
{
    if (!notifier_)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    // Back to -1, so a later watch can set itself up again.
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

void TerminationWatch::readSignal()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(g_signalSockets[1], &byte, 1);
    emit terminationRequested();
}

}  // namespace varnelo
