#pragma once
// One running program per desktop user: a local socket that the first instance owns and
// that a second start, varnelo-cli and varnelo-host talk to with small JSON frames
// (docs/automation-protocol.md).
#include "core/common/result.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace varnelo {

// A frame is a 4-byte length and that many bytes of a JSON object in UTF-8. On the socket the
// length is big-endian; browsers speak to their native messaging hosts in the machine's order.
enum class LengthOrder { BigEndian, Native };
constexpr qint64 kMaxFrameSize = 1 << 20;
// Clients served at once; a further one is closed at once.
constexpr qsizetype kMaxConnections = 16;
QByteArray EncodeFrame(const QJsonObject& message, LengthOrder order = LengthOrder::BigEndian);
// Takes one complete frame from the front of `buffer`. Returns nothing while incomplete.
// A malformed frame is taken and is an error; an oversized one is an error and stays, since
// nothing after its length can be trusted.
Result<std::optional<QJsonObject>> TakeFrame(QByteArray& buffer, LengthOrder order = LengthOrder::BigEndian);

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QJsonObject(const QJsonObject& request)>;

    explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString defaultSocketPath();

    // Sends one request to the running instance and waits for its answer: `timeoutMs` for the
    // connection, `answerTimeoutMs` for the answer (-1: as long as it takes, for an "addurl"
    // that waits for the person in the add dialog). A socket that is not this user's own, or
    // lies in a folder others can write to, is refused without a word sent.
    static Result<QJsonObject> request(const QString& socketPath, const QJsonObject& message, int timeoutMs = 3000,
                                       std::optional<int> answerTimeoutMs = std::nullopt);
    // Whether a program answers on the socket (and the socket is a safe one to talk to).
    static bool isServed(const QString& socketPath, int timeoutMs = 500);
    // Asks a running instance to come forward; true when one answered.
    static bool bringRunningForward(const QString& socketPath);

    // Takes the socket for this instance. A socket left by a program that is gone is
    // removed, but only after connecting to it failed.
    Status listen();
    QString socketPath() const { return path_; }

    // Commands besides "raise", which emits raiseRequested. A handler runs on the thread of the
    // channel and may run a dialog: requests of other clients are served meanwhile, those of
    // its own client wait for its answer.
    void setHandler(const QString& command, Handler handler);

    // What a client's next frame comes to: the answer to send, and whether the connection must
    // close after it (a length beyond the limit: nothing after it can be trusted).
    struct Reply {
        QJsonObject answer;
        bool closeConnection = false;
    };
    // Takes the first complete frame of what a client sent and answers it: a malformed frame with
    // "bad-request", a request through its handler, the answer cut to the frame limit. Nothing
    // while the frame is incomplete. The connection's reading and the fuzzing of requests both
    // go through here.
    std::optional<Reply> answerNext(QByteArray& buffer);

signals:
    void raiseRequested();

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    QJsonObject dispatch(const QJsonObject& request);

    // What a client has sent and not yet been answered, and whether one of its requests is
    // being served (a handler in a dialog must not see the next frame of the same client).
    struct Client {
        QByteArray buffer;
        bool serving = false;
    };

    QString path_;
    QLocalServer* server_ = nullptr;
    QHash<QString, Handler> handlers_;
    QHash<QLocalSocket*, std::shared_ptr<Client>> clients_;
};

}  // namespace varnelo
