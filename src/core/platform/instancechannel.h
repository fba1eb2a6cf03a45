#pragma once
// One running program per desktop user: a local socket that the first instance owns and
// that a second start, and later the browser pages, talk to with small JSON frames.
#include "core/common/result.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace varnelo {

// A frame is a 4-byte big-endian length and that many bytes of a JSON object.
constexpr qint64 kMaxFrameSize = 1 << 20;
// Clients served at once; a further one is closed at once.
constexpr qsizetype kMaxConnections = 16;
QByteArray EncodeFrame(const QJsonObject& message);
// Takes one complete frame from the front of `buffer`. Returns nothing while incomplete;
// an oversized or malformed frame is an error.
Result<std::optional<QJsonObject>> TakeFrame(QByteArray& buffer);

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QJsonObject(const QJsonObject& request)>;

    explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString defaultSocketPath();

    // Sends one request to the running instance and waits for its answer. A socket that is not
    // this user's own, or lies in a folder others can write to, is refused without a word sent.
    static Result<QJsonObject> request(const QString& socketPath, const QJsonObject& message, int timeoutMs = 3000);
    // Asks a running instance to come forward; true when one answered.
    static bool bringRunningForward(const QString& socketPath);

    // Takes the socket for this instance. A socket left by a program that is gone is
    // removed, but only after connecting to it failed.
    Status listen();
    QString socketPath() const { return path_; }

    // Commands besides "raise", which emits raiseRequested.
    void setHandler(const QString& command, Handler handler);

signals:
    void raiseRequested();

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    QJsonObject dispatch(const QJsonObject& request);

    QString path_;
    QLocalServer* server_ = nullptr;
    QHash<QString, Handler> handlers_;
    QHash<QLocalSocket*, QByteArray> buffers_;
};

}  // namespace varnelo
