#pragma once
// The application object: the one place where an error that no command handled ends up.
#include "gui/widgets/commandguard.h"

#include <QApplication>
#include <functional>
#include <stdexcept>

namespace varnelo {

class Application : public QApplication {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const QString& message)>;

    Application(int& argc, char** argv);
    ~Application() override;

    // The last guard: an error that escaped an event handler is shown, and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    void setErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }
    void handleError(const QString& message);

    static Application* instance();

private:
    ErrorHandler handler_;
    bool reporting_ = false;
};

// Hints appear after 400 ms.
void InstallApplicationStyle(QApplication& app);

}  // namespace varnelo
