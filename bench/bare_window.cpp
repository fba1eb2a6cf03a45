// The reference for the start-up benchmark: a bare Qt window of the main window's size with one
// line of text, reporting when it is ready the same way the program does (VARNELO_REPORT_READY).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class ReadyWhenPainted : public QObject {
public:
    ReadyWhenPainted(QWidget* line, QElapsedTimer started, QByteArray file)
        : QObject(line), started_(started), file_(std::move(file))
    {
        line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                if (std::FILE* out = std::fopen(file_.constData(), "w")) {
                    std::fprintf(out, "%lld\n", static_cast<long long>(started_.elapsed()));
                    std::fclose(out);
                }
            });
        }
        return false;
    }

private:
    QElapsedTimer started_;
    QByteArray file_;
    bool queued_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(318, 409);
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLabel(QStringLiteral("Varnelo  Current/Total: 1/300 in GENERAL"), &window);
    layout->addWidget(line);
    layout->addStretch(1);
    const QByteArray file = qgetenv("VARNELO_REPORT_READY");
    if (!file.isEmpty())
        new ReadyWhenPainted(line, started, file);
    window.show();
    return app.exec();
}
