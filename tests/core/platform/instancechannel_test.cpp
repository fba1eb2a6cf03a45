/*
 * Tests the single-instance channel, which carries JSON objects over a local socket as frames made
 * of a 4-byte length followed by the JSON text. The tests cover splitting a byte stream into
 * frames, listening and refusing a second listener, dispatching commands to handlers, and
 * recovering from a socket file left behind. They also cover the permission and owner checks a
 * client makes before talking, the cap on simultaneous clients, and the order of answers when a
 * handler runs the event loop. Every client waits either on a second thread or by calling
 * processEvents itself, so the channel's events keep running on the test thread.
 */
#include "core/platform/instancechannel.h"

#include "support/environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Runs a blocking client on another thread while this thread serves.
Result<QJsonObject> requestWhileServing(const QString& path, const QJsonObject& message)
{
    // The client thread writes answer and this thread reads it only after join, so no lock is
    // needed; done is atomic because this thread polls it while the client runs.
    std::optional<Result<QJsonObject>> answer;
    std::atomic<bool> done{false};
    std::thread client([&] {
        answer.emplace(InstanceChannel::request(path, message, 3000));
        done = true;
    });
    // This thread must keep handling events while it waits: request blocks until the channel
    // answers, and the channel only answers from this thread's event loop, so a plain join would
    // hang until the 3000 ms timeout.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    return *answer;
}

TEST(Frames, RoundTripAndWaitForTheWholeFrame)
{
    QByteArray buffer = EncodeFrame({{QStringLiteral("command"), QStringLiteral("addurl")},
                                     {QStringLiteral("title"), QStringLiteral("Tom's \"news\" 北京")}});
    // Dropping the last byte leaves a header that promises one more byte than the buffer holds;
    // TakeFrame then succeeds with an empty optional, meaning "wait for more" rather than an
    // error.
    QByteArray partial = buffer.left(buffer.size() - 1);
    auto pending = TakeFrame(partial);
    ASSERT_TRUE(pending.ok());
    EXPECT_FALSE(pending.value().has_value());

    // Two frames now sit back to back in one buffer; each TakeFrame call removes exactly one,
    // which is why the buffer is empty at the end.
    buffer += EncodeFrame({{QStringLiteral("n"), 2}});
    auto first = TakeFrame(buffer);
    ASSERT_TRUE(first.ok() && first.value().has_value());
    // The apostrophe, the escaped quotes and the Chinese text check that escaping and UTF-8
    // survive the round trip unchanged.
    EXPECT_EQ(first.value()->value(QStringLiteral("title")).toString(), QStringLiteral("Tom's \"news\" 北京"));
    auto second = TakeFrame(buffer);
    ASSERT_TRUE(second.ok() && second.value().has_value());
    EXPECT_EQ(second.value()->value(QStringLiteral("n")).toInt(), 2);
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(Frames, OversizedAndMalformedFramesAreErrors)
{
    // This header declares about 2 GiB, far over the frame limit (the later test shows 2^20 + 1 is
    // already too much), so the frame is refused from its header alone, without waiting for a
    // body.
    QByteArray huge("\x7f\xff\xff\xff", 4);
    EXPECT_FALSE(TakeFrame(huge).ok());
    // The header is big-endian 5, which matches the five bytes of "[1,2]", so the frame is
    // complete; it still fails because the JSON is an array, not an object.
    QByteArray notJson = QByteArray("\0\0\0\x05", 4) + "[1,2]";
    EXPECT_FALSE(TakeFrame(notJson).ok());
}

class Channel : public ::testing::Test {
protected:
    TestEnvironment env;
    // TestEnvironment gives each test its own runtime folder. The socket sits in a varnelo
    // subfolder that listen has to create.
    QString path = env.runtimeFolder() + QStringLiteral("varnelo/instance");
};

TEST_F(Channel, SecondStartBringsTheFirstForward)
{
    InstanceChannel first(path);
    ASSERT_TRUE(first.listen().ok());
    // The spy counts raiseRequested emissions, and one "raise" request must emit it exactly once.
    QSignalSpy raised(&first, &InstanceChannel::raiseRequested);
    const auto answer = requestWhileServing(path, {{QStringLiteral("command"), QStringLiteral("raise")}});
    ASSERT_TRUE(answer.ok()) << answer.message().toStdString();
    EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(raised.count(), 1);

    // The folder of the socket is private to the user.
    struct stat st {};
    // Only the permission bits are compared: the socket's folder must be 0700, so no other user
    // can enter it or plant a socket in it.
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // first is still listening, so the second listen on the same path fails with this exact
    // message instead of taking the socket over.
    InstanceChannel second(path);
    const Status taken = second.listen();
    EXPECT_FALSE(taken.ok());
    EXPECT_EQ(taken.message(), QStringLiteral("Another instance is already running."));
}

TEST_F(Channel, HandlersAnswerTheirCommandsAndUnknownOnesAreRefused)
{
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen().ok());
    channel.setHandler(QStringLiteral("echo"), [](const QJsonObject& r) {
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("text"), r.value(QStringLiteral("text"))}};
    });
    const auto echo = requestWhileServing(
        path, {{QStringLiteral("command"), QStringLiteral("echo")}, {QStringLiteral("text"), QStringLiteral("ü")}});
    ASSERT_TRUE(echo.ok());
    EXPECT_EQ(echo->value(QStringLiteral("text")).toString(), QStringLiteral("ü"));
    const auto unknown = requestWhileServing(path, {{QStringLiteral("command"), QStringLiteral("format-disk")}});
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown->value(QStringLiteral("ok")).toBool());
}

TEST_F(Channel, SocketLeftByAKilledProgramDoesNotBlockTheNextStart)
{
    // A bound socket file with nobody listening is what a killed program leaves behind.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Binding a Unix socket creates its file, and closing it without listen leaves a file that
    // refuses every connection, as a crashed program's would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    // Connecting fails, so nothing is brought forward, and the next listen has to replace the
    // stale file rather than report that another instance is running.
    EXPECT_FALSE(InstanceChannel::bringRunningForward(path));
    InstanceChannel next(path);
    const Status st = next.listen();
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
}

// Another user could make the folder first and answer "raise", and the program would quietly end.
TEST_F(Channel, ASocketInAFolderOthersCanWriteToIsNotTalkedTo)
{
    InstanceChannel running(path);
    ASSERT_TRUE(running.listen().ok());
    QSignalSpy raised(&running, &InstanceChannel::raiseRequested);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The folder is made writable by everyone after the server is listening. The client checks the
    // folder before it connects, so the request fails with "not private" and the raise never
    // reaches the server.
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    const auto answer = requestWhileServing(path, {{QStringLiteral("command"), QStringLiteral("raise")}});
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.message().contains(QStringLiteral("not private"))) << answer.message().toStdString();
    EXPECT_EQ(raised.count(), 0);
}

TEST_F(Channel, ASocketOfAnotherUserIsNotTalkedTo)
{
    // Giving the socket file to another user needs root, so the test is skipped for other users.
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give the socket to another user";
    InstanceChannel running(path);
    ASSERT_TRUE(running.listen().ok());
    QSignalSpy raised(&running, &InstanceChannel::raiseRequested);
    // lchown changes the owner of the socket file itself without following links. After that, the
    // client's owner check must refuse to talk to it.
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const auto answer = requestWhileServing(path, {{QStringLiteral("command"), QStringLiteral("raise")}});
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.message().contains(QStringLiteral("not this user's socket"))) << answer.message().toStdString();
    EXPECT_EQ(raised.count(), 0);
}

TEST_F(Channel, OnlyAFewClientsAreServedAtOnce)
{
    InstanceChannel running(path);
    ASSERT_TRUE(running.listen().ok());
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    // Four clients more than kMaxConnections connect, and every connect succeeds at the socket
    // level; the channel then has to drop the four extra clients.
    for (qsizetype i = 0; i < kMaxConnections + 4; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(path);
        ASSERT_TRUE(clients.back()->waitForConnected(2000));
    }
    QElapsedTimer waited;
    waited.start();
    const auto closed = [&clients] {
        return std::count_if(clients.begin(), clients.end(), [](const std::unique_ptr<QLocalSocket>& c) {
            return c->state() != QLocalSocket::ConnectedState;
        });
    };
    // The loop runs the server's events for up to 5 s, and waitForDisconnected(0) lets each client
    // see, without blocking, that the server closed it.
    while (closed() < 4 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (auto& c : clients)
            c->waitForDisconnected(0);
    }
    EXPECT_EQ(closed(), 4);
    // The first kMaxConnections clients are the ones kept, so the connections that came in last
    // are the ones dropped.
    for (qsizetype i = 0; i < kMaxConnections; ++i)
        EXPECT_EQ(clients[static_cast<size_t>(i)]->state(), QLocalSocket::ConnectedState) << i;
}

TEST(Frames, TheHostsFramesCarryTheirLengthInTheMachinesOrder)
{
    // Native order writes the length in the host's byte order, so a plain memcpy into a quint32
    // reads it back. The value is the size of the JSON body, which is the frame size minus the
    // 4-byte header.
    QByteArray frame = EncodeFrame({{QStringLiteral("n"), 1}}, LengthOrder::Native);
    quint32 length = 0;
    std::memcpy(&length, frame.constData(), 4);
    EXPECT_EQ(length, static_cast<quint32>(frame.size() - 4));
    const auto back = TakeFrame(frame, LengthOrder::Native);
    ASSERT_TRUE(back.ok() && back.value().has_value());
    EXPECT_EQ(back.value()->value(QStringLiteral("n")).toInt(), 1);
}

// A client's raw frames, read back as the channel answers them.
class RawClient {
public:
    // The constructor only connects. It flags a failed connection as a test failure but still
    // builds the object.
    explicit RawClient(const QString& path)
    {
        socket.connectToServer(path);
        EXPECT_TRUE(socket.waitForConnected(2000));
    }
    void send(const QByteArray& bytes)
    {
        // flush pushes the bytes out at once, so they reach the server even though no event loop
        // runs here.
        socket.write(bytes);
        socket.flush();
    }
    // The next answer, serving the channel meanwhile; nothing when the connection closed first.
    std::optional<QJsonObject> answer()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            // buffer is kept between calls, so when two answers arrive in one read, the second
            // stays for the next call, as the handler test relies on.
            buffer += socket.readAll();
            auto frame = TakeFrame(buffer);
            if (frame.ok() && frame.value().has_value())
                return *frame.value();
            // Bytes already received are tried as a frame before the closed connection is
            // reported, so an answer sent just before a close is still returned.
            if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // waitForReadyRead(0) moves bytes that have already arrived into the socket without
            // blocking, so the next readAll sees them.
            socket.waitForReadyRead(0);
        }
        return std::nullopt;
    }
    bool closed()
    {
        // closed waits up to 5 s for the server to drop the connection, running events meanwhile,
        // and reports whether it did.
        QElapsedTimer waited;
        waited.start();
        while (socket.state() == QLocalSocket::ConnectedState && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socket.waitForDisconnected(0);
        }
        return socket.state() != QLocalSocket::ConnectedState;
    }

    QLocalSocket socket;
    QByteArray buffer;
};

TEST_F(Channel, AMalformedRequestGetsAnErrorAnswerAndTheConnectionGoesOn)
{
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen().ok());
    struct stat st {};
    // The socket file itself must be readable and writable only by its owner (mode 0600).
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's alone
    RawClient client(path);
    // Three bad frames: an empty body, a complete array, and a body cut off inside the JSON whose
    // 4-byte length matches exactly. Each gets its own bad-request answer in order, and the
    // connection stays open, so the raise after them still succeeds.
    client.send(QByteArray("\0\0\0\0", 4));               // empty
    client.send(QByteArray("\0\0\0\x05", 4) + "[1,2]");   // not an object
    client.send(QByteArray("\0\0\0\x04", 4) + "{\"a\"");  // broken
    client.send(EncodeFrame({{QStringLiteral("command"), QStringLiteral("raise")}}));
    for (int i = 0; i < 3; ++i) {
        const auto answer = client.answer();
        ASSERT_TRUE(answer.has_value()) << i;
        EXPECT_FALSE(answer->value(QStringLiteral("ok")).toBool());
        EXPECT_EQ(answer->value(QStringLiteral("code")).toString(), QStringLiteral("bad-request"));
        EXPECT_FALSE(answer->value(QStringLiteral("error")).toString().isEmpty());
    }
    const auto raised = client.answer();
    ASSERT_TRUE(raised.has_value());
    EXPECT_TRUE(raised->value(QStringLiteral("ok")).toBool());
}

TEST_F(Channel, ARequestOverTheLimitIsRefusedAndItsConnectionClosedWhileOthersAreServed)
{
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen().ok());
    RawClient greedy(path);
    QByteArray length(4, '\0');
    // The header declares 2^20 + 1 = 1048577 bytes but only 4096 follow, so the refusal must come
    // from the header alone. The channel answers bad-request and then closes this connection.
    qToBigEndian<quint32>((1u << 20) + 1, length.data());
    greedy.send(length + QByteArray(4096, '{'));
    const auto refused = greedy.answer();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->value(QStringLiteral("code")).toString(), QStringLiteral("bad-request"));
    EXPECT_TRUE(greedy.closed());

    // A new client is served normally afterwards, which shows that refusing one greedy client does
    // not stop the listener.
    RawClient next(path);
    next.send(EncodeFrame({{QStringLiteral("command"), QStringLiteral("raise")}}));
    const auto answer = next.answer();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->value(QStringLiteral("ok")).toBool());
}

// A handler in a dialog runs the event loop: other clients are served meanwhile, the next
// request of its own client waits for it.
TEST_F(Channel, WhileAHandlerWaitsOtherClientsAreServedAndItsOwnNextRequestWaits)
{
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.listen().ok());
    RawClient waiting(path);
    RawClient other(path);
    QStringList served;
    // Inside this handler, other.answer() runs the event loop, so other's quick request is handled
    // in the middle. That request has no "n", so toInt gives 0 and it logs "quick 0".
    channel.setHandler(QStringLiteral("wait"), [&](const QJsonObject&) {
        served << QStringLiteral("wait begins");
        other.send(EncodeFrame({{QStringLiteral("command"), QStringLiteral("quick")}}));
        const auto quick = other.answer();  // serves the channel, as a dialog's event loop does
        served << (quick && quick->value(QStringLiteral("ok")).toBool() ? QStringLiteral("quick answered")
                                                                        : QStringLiteral("quick not answered"));
        served << QStringLiteral("wait ends");
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("n"), 1}};
    });
    channel.setHandler(QStringLiteral("quick"), [&](const QJsonObject& r) {
        served << QString(QStringLiteral("quick ") + QString::number(r.value(QStringLiteral("n")).toInt()));
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("n"), r.value(QStringLiteral("n"))}};
    });
    // Both frames go out in one write, yet the second one is only handled after wait returns, so a
    // client's answers keep the order of its requests.
    waiting.send(EncodeFrame({{QStringLiteral("command"), QStringLiteral("wait")}})
                 + EncodeFrame({{QStringLiteral("command"), QStringLiteral("quick")}, {QStringLiteral("n"), 2}}));
    const auto first = waiting.answer();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->value(QStringLiteral("n")).toInt(), 1);
    const auto second = waiting.answer();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->value(QStringLiteral("n")).toInt(), 2);
    // The expected log is: wait starts, the other client is served in between, wait ends, and only
    // then is the waiting client's own second request handled.
    EXPECT_EQ(served,
              (QStringList{QStringLiteral("wait begins"), QStringLiteral("quick 0"), QStringLiteral("quick answered"),
                           QStringLiteral("wait ends"), QStringLiteral("quick 2")}));
}

TEST_F(Channel, NobodyRunningMeansNobodyIsBroughtForward)
{
    // With no socket file at all, the call simply returns false.
    EXPECT_FALSE(InstanceChannel::bringRunningForward(path));
}

}  // namespace
