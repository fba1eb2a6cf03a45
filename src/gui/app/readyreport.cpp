#include "gui/app/readyreport.h"

#include "gui/widgets/titlestrip.h"

#include <QEvent>
#include <QMetaObject>
#include <cstdio>
#include <unistd.h>

namespace varnelo {

void ReadyReport::watchIfAsked(TitleStrip* statusLine, const QElapsedTimer& started)
{
    const QString file = qEnvironmentVariable(kVariable);
    if (file.isEmpty() || !statusLine)
        return;
    new ReadyReport(statusLine, started, file);
}

ReadyReport::ReadyReport(TitleStrip* statusLine, QElapsedTimer started, QString file)
    : QObject(statusLine), statusLine_(statusLine), started_(started), file_(std::move(file))
{
    statusLine_->installEventFilter(this);
}

bool ReadyReport::eventFilter(QObject* watched, QEvent* event)
{
    // The position "Current/Total: n/m" is shown only once a list with rows is on the screen.
    if (watched == statusLine_ && event->type() == QEvent::Paint && !reportQueued_
        && statusLine_->caption().contains(QStringLiteral("Current/Total:"))) {
        reportQueued_ = true;
        // The paint may come from inside the login; the program is ready once that is over. A
        // queued call, not a timer: the tray's drawing in idle time must not stand between the
        // paint and the report.
        QMetaObject::invokeMethod(this, &ReadyReport::report, Qt::QueuedConnection);
    }
    return false;
}

void ReadyReport::report()
{
    statusLine_->removeEventFilter(this);
    const qint64 elapsed = started_.elapsed();
    if (std::FILE* out = std::fopen(file_.toLocal8Bit().constData(), "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(elapsed));
        std::fclose(out);
    } else {
        std::fprintf(stderr, "varnelo: unable to write %s\n", qPrintable(file_));
    }
    if (qEnvironmentVariableIsSet("VARNELO_QUIT_AT_READY")) ::_exit(0);
    deleteLater();
}

}  // namespace varnelo
