#pragma once
// The application object: the one place where an error that no command handled ends up.
#include "core/common/result.h"

#include <QApplication>
#include <functional>
#include <stdexcept>

namespace varnelo {

// An error raised by a command handler on its way to the application's handler.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// Raises the error of a failed status; handlers use it to stop where the failure happened.
void Check(const Status& status);
template <class T>
T Check(Result<T> result)
{
    if (!result.ok())
        throw AppError(result.message());
    return std::move(result).value();
}

// Shows an error through the application's handler (or on stderr when there is none).
void ReportError(const QString& message);

// Wraps a command handler for a connection: an error escaping it is reported and stops
// only that command. Errors must not unwind through the toolkit's own frames.
template <class F>
auto Guarded(F handler)
{
    return [handler = std::move(handler)]() {
        try {
            handler();
        } catch (const AppError& e) {
            ReportError(e.message());
        } catch (const std::exception& e) {
            ReportError(QString::fromLocal8Bit(e.what()));
        }
    };
}

template <class Object, class Base>
auto Guarded(Object* object, void (Base::*member)())
{
    return Guarded([object, member] { (object->*member)(); });
}

// The hourglass for as long as it lives, also when an error ends the command early.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class Application : public QApplication {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const QString& message)>;

    Application(int& argc, char** argv);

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
