#pragma once
// Turns the system's requests to end (Ctrl+C in a terminal, SIGTERM from a session or a script,
// SIGHUP when the terminal goes) into a signal on the event loop, so the program ends as its
// Exit button does: settings saved, the window closed, before the display goes away.
#include <QObject>

class QSocketNotifier;

namespace varnelo {

class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(QObject* parent = nullptr);
    ~TerminationWatch() override;

signals:
    void terminationRequested();

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace varnelo
