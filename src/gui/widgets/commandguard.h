#pragma once
// The guard around every command handler: an error raised in a handler stops that command and
// is reported through the application's error handler, and the program goes on. Lower layers
// use it without knowing the application.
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

// Where ReportError sends messages: the application installs its handler while it lives.
void SetErrorReporter(std::function<void(const QString&)> reporter);

}  // namespace varnelo
