#pragma once
// Tells a script or a benchmark waiting on the program when a person could start working: once
// the status line has been painted with the position in a shown list and the program is back
// waiting for input, one line with the milliseconds since `started` goes to the file named by
// the environment variable VARNELO_REPORT_READY (a FIFO works). Unset, nothing is watched.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QEvent;

namespace varnelo {

class TitleStrip;

class ReadyReport : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = "VARNELO_REPORT_READY";

    // Watches `statusLine` when the variable names a file; otherwise does nothing.
    static void watchIfAsked(TitleStrip* statusLine, const QElapsedTimer& started);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReadyReport(TitleStrip* statusLine, QElapsedTimer started, QString file);
    void report();

    TitleStrip* statusLine_;
    QElapsedTimer started_;
    QString file_;
    bool reportQueued_ = false;
};

}  // namespace varnelo
