/*
 * Runs the local socket between instances. On the serving side, listen prepares a private folder
 * and takes the socket only when nobody answers on it. readFrom then gathers each client's bytes,
 * and answerNext turns every complete frame into an answer through dispatch and the handlers. The
 * static request, isServed and bringRunningForward are the client side, and each checks first that
 * the socket's folder and the socket itself belong to this user. Both sides share EncodeFrame and
 * TakeFrame, which put a 4-byte length in front of compact JSON.
 */
#include "core/platform/instancechannel.h"

#include "core/platform/automationprotocol.h"
#include "core/platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace varnelo {
namespace {

// The folder must be ours alone: another user's folder could hand us a socket of theirs.
Status preparePrivateFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    // A new folder is made with mode 0700 so it is private from the start; mkpath is the fallback
    // when mkdir fails, and its mode is narrowed below.
    if (!QFileInfo::exists(folder) && ::mkdir(native.constData(), 0700) != 0 && !QDir().mkpath(folder))
        return makeError(QStringLiteral("Unable to create the folder \"%1\".").arg(folder));
    struct stat st {};
    // Owner and mode are read from what the path resolves to, and anything but a folder is
    // refused.
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return makeError(QStringLiteral("\"%1\" is not a folder.").arg(folder));
    // A folder of another user is refused rather than reused, since its owner could place a socket
    // in it.
    if (st.st_uid != ::getuid())
        return makeError(QStringLiteral("The folder \"%1\" belongs to another user.").arg(folder));
    // Group and other bits are cleared rather than refused, since the folder is already this
    // user's: mode 0755 becomes 0700.
    if ((st.st_mode & 0077) != 0)
        ::chmod(native.constData(), 0700);
    return {};
}

// Before talking to a socket: it must be this user's own, in a folder nobody else can write
// to. Otherwise another user could answer in the running program's place.
Status checkPrivateSocket(const QString& socketPath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(socketPath).absolutePath());
    struct stat st {};
    // With no folder, no instance has listened yet.
    if (::stat(folder.constData(), &st) != 0)
        return makeError(QStringLiteral("Nothing is running yet."));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0077) != 0)
        return makeError(QStringLiteral("The folder \"%1\" of the program's socket is not private to this user; "
                                        "it is not used.")
                             .arg(QFile::decodeName(folder)));
    // lstat sees a symbolic link at the socket's place as itself, so it is refused rather than
    // followed. A missing socket passes here and connecting then fails.
    if (::lstat(QFile::encodeName(socketPath).constData(), &st) == 0
        && (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()))
        return makeError(QStringLiteral("\"%1\" is not this user's socket; it is not used.").arg(socketPath));
    return {};
}

}  // namespace

QByteArray EncodeFrame(const QJsonObject& message, LengthOrder order)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(4, '\0');
    // A body of 13 bytes gets 00 00 00 0D in front of it when big-endian; Native copies the host's
    // order, which gives 0D 00 00 00 on a little-endian machine.
    const auto length = static_cast<quint32>(body.size());
    if (order == LengthOrder::BigEndian)
        qToBigEndian<quint32>(length, frame.data());
    else
        std::memcpy(frame.data(), &length, sizeof length);
    return frame + body;
}

Result<std::optional<QJsonObject>> TakeFrame(QByteArray& buffer, LengthOrder order)
{
    // Until four bytes arrive the length is unknown, so this is "nothing yet", not an error.
    if (buffer.size() < 4)
        return std::optional<QJsonObject>();
    quint32 length = 0;
    if (order == LengthOrder::BigEndian)
        length = qFromBigEndian<quint32>(buffer.constData());
    else
        std::memcpy(&length, buffer.constData(), sizeof length);
    // This is checked before waiting for the body, and it returns with the buffer untouched.
    if (length > kMaxFrameSize)
        return makeError(QStringLiteral("A message of %1 bytes is larger than allowed.").arg(length));
    // An incomplete frame stays in the buffer for the next read.
    if (buffer.size() < 4 + static_cast<qsizetype>(length))
        return std::optional<QJsonObject>();
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(buffer.mid(4, length), &parseError);
    // The frame is removed before the parse result is checked, so a malformed one is consumed and
    // the next frame starts at the front.
    buffer.remove(0, 4 + length);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return makeError(QStringLiteral("A message that is not a JSON object was received."));
    return std::optional<QJsonObject>(doc.object());
}

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel()
{
    if (server_)
        server_->close();
}

QString InstanceChannel::defaultSocketPath()
{
    return RuntimeFolder() + QStringLiteral("instance");
}

Result<QJsonObject> InstanceChannel::request(const QString& socketPath, const QJsonObject& message, int timeoutMs,
                                             std::optional<int> answerTimeoutMs)
{
    // The check comes before connecting, so nothing at all reaches a socket that fails it.
    if (Status st = checkPrivateSocket(socketPath); !st.ok())
        return st.error();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return makeError(socket.errorString());
    socket.write(EncodeFrame(message));
    if (!socket.waitForBytesWritten(timeoutMs))
        return makeError(socket.errorString());
    QByteArray buffer;
    // This reads until one whole frame has arrived; any bytes after that frame are dropped with
    // the buffer.
    while (true) {
        Result<std::optional<QJsonObject>> frame = TakeFrame(buffer);
        if (!frame.ok())
            return frame.error();
        if (frame.value().has_value())
            return *frame.value();
        // Without answerTimeoutMs the connection timeout applies again. A still-connected socket
        // means the wait ran out; otherwise the other side closed.
        if (!socket.waitForReadyRead(answerTimeoutMs.value_or(timeoutMs)))
            return makeError(socket.state() == QLocalSocket::ConnectedState
                                 ? QStringLiteral("The running program did not answer.")
                                 : QStringLiteral("The running program closed the connection without an answer."));
        buffer += socket.readAll();
    }
}

bool InstanceChannel::isServed(const QString& socketPath, int timeoutMs)
{
    // A socket that fails the check counts as not served.
    if (!checkPrivateSocket(socketPath).ok())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(timeoutMs);
}

bool InstanceChannel::bringRunningForward(const QString& socketPath)
{
    const Result<QJsonObject> answer =
        request(socketPath, {{QStringLiteral("command"), QStringLiteral("raise")}}, 2000);
    // Only an answer whose "ok" is true counts; a refused socket, a timeout or an error answer all
    // give false.
    return answer.ok() && answer->value(QStringLiteral("ok")).toBool();
}

Status InstanceChannel::listen()
{
    Status st = preparePrivateFolder(QFileInfo(path_).absolutePath());
    if (!st.ok())
        return st;
    // Connect first: listening would replace the socket of a program that is still running.
    {
        QLocalSocket probe;
        probe.connectToServer(path_);
        if (probe.waitForConnected(500))
            return makeError(QStringLiteral("Another instance is already running."));
    }
    // This removes a socket file left by a program that is gone; without it listen would fail on
    // the existing name.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_))
        return makeError(QStringLiteral("Unable to listen on \"%1\": %2").arg(path_, server_->errorString()));
    // Read and write is all a socket needs; nobody but the user gets either.
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    // Connections are accepted only after listening succeeded.
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
    return {};
}

void InstanceChannel::setHandler(const QString& command, Handler handler)
{
    // QHash::emplace replaces an existing entry, so setting a command again swaps its handler.
    handlers_.emplace(command, std::move(handler));
}

void InstanceChannel::acceptConnections()
{
    // One signal may stand for several waiting connections, so all of them are taken here.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // A few clients at a time is all a desktop needs; more would only hold memory.
        if (clients_.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Unread bytes wait in the system's buffer, not in ours, until a frame has room.
        socket->setReadBufferSize(kMaxFrameSize + 4);
        // The shared pointer lets readFrom keep the state alive after the disconnect handler
        // removes it from the table.
        clients_.insert(socket, std::make_shared<Client>());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            clients_.remove(socket);
            // deleteLater, because the socket is still emitting its own signal.
            socket->deleteLater();
        });
    }
}

void InstanceChannel::readFrom(QLocalSocket* socket)
{
    // The client's state is held here as well: a handler's dialog runs the event loop, in which
    // the client may go away and the table change.
    const std::shared_ptr<Client> client = clients_.value(socket);
    // A readyRead during this client's dialog returns here; its bytes stay in the socket, and the
    // loop below reads them once the answer is written.
    if (!client || client->serving)
        return;
    // The pointer turns null when the socket is deleted during a handler's event loop.
    const QPointer<QLocalSocket> alive(socket);
    client->serving = true;
    // Every complete frame already received gets answered in order: two requests in one read get
    // two answers.
    while (alive) {
        client->buffer += socket->readAll();
        const std::optional<Reply> reply = answerNext(client->buffer);
        if (!reply)
            break;
        // The handler may have run a dialog during which the client left; the answer is then
        // dropped.
        if (!alive)
            break;
        socket->write(EncodeFrame(reply->answer));
        if (reply->closeConnection) {
            socket->disconnectFromServer();
            break;
        }
    }
    client->serving = false;
}

std::optional<InstanceChannel::Reply> InstanceChannel::answerNext(QByteArray& buffer)
{
    // The size before taking tells the errors apart. A malformed frame shrinks the buffer and the
    // connection stays; an oversized length leaves the buffer unchanged and the connection closes.
    const qsizetype before = buffer.size();
    Result<std::optional<QJsonObject>> frame = TakeFrame(buffer);
    if (!frame.ok()) {
        // A malformed frame was taken whole and the next one can be read; after a length
        // beyond the limit nothing can be trusted.
        return Reply{automation::ErrorAnswer(frame.error(), automation::kBadRequest), buffer.size() == before};
    }
    if (!frame.value().has_value())
        return std::nullopt;
    return Reply{automation::FitAnswer(dispatch(*frame.value()), kMaxFrameSize), false};
}

QJsonObject InstanceChannel::dispatch(const QJsonObject& request)
{
    const QString command = request.value(automation::kCommand).toString();
    if (command == automation::kRaise) {
        // "raise" is checked before the table, so no handler set for it is ever used.
        emit raiseRequested();
        return automation::SuccessAnswer();
    }
    const auto handler = handlers_.constFind(command);
    // A missing or non-string command reads as the empty string and is unknown unless a handler
    // was set for "".
    if (handler == handlers_.constEnd())
        return automation::ErrorAnswer(QStringLiteral("Unknown command \"%1\".").arg(command),
                                       automation::kUnknownCommand);
    // A copy: the handler may run a dialog, during which handlers could be set anew.
    const Handler serve = *handler;
    return serve(request);
}

}  // namespace varnelo
