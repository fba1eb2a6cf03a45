#pragma once
// varnelo-host, the native messaging host: the browser extension's frames on standard input,
// each answered on standard output, relayed to the running program's socket or answered from
// the browser menu entries. Only frames go to standard output; messages go to standard error.
#include <QJsonObject>
#include <QString>

namespace varnelo {

class Registry;

class NativeHost {
public:
    // `programExecutable` is started when nothing answers on `socketPath`.
    NativeHost(QString socketPath, Registry& registry, QString programExecutable);

    // Serves frames until the end of the input; the exit code.
    int run(int inputFd, int outputFd);

    // The answer to one request.
    QJsonObject answer(const QJsonObject& request);

    // How long a started program may take to open its socket.
    int startWaitMs = 5000;
    // The program folder whose settings the popup follows.
    QString programFolder;

private:
    QJsonObject relay(const QJsonObject& request);
    QJsonObject menuEntries();
    QJsonObject fill(const QJsonObject& request);
    QJsonObject popupSettings();
    bool startProgram();

    QString socketPath_;
    Registry& registry_;
    QString programExecutable_;
};

}  // namespace varnelo
