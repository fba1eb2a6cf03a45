/*
 * Carries either a value or an Error. Result<T> holds one of the two in a variant, and Status
 * holds an optional Error. makeError builds the Error that both convert from, so a function can
 * return a value, an error or {} directly. Both types are nodiscard, so an ignored result draws a
 * warning.
 */
#pragma once
// Errors travel as values through the core; the window turns them into message boxes.
#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace varnelo {

struct Error {
    QString message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(data_); }
    explicit operator bool() const { return ok(); }
    // std::get throws bad_variant_access on the wrong alternative, so check ok() first.
    const T& value() const& { return std::get<T>(data_); }
    T& value() & { return std::get<T>(data_); }
    // The rvalue overload moves the value out, as in std::move(result).value().
    T&& value() && { return std::get<T>(std::move(data_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<Error>(data_); }
    // On success this gives a null QString rather than the error's text.
    QString message() const { return ok() ? QString() : error().message; }

private:
    std::variant<T, Error> data_;
};

// Success or an error, for operations that give nothing back.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }
    QString message() const { return ok() ? QString() : error_->message; }

private:
    std::optional<Error> error_;
};

inline Error makeError(const QString& message)
{
    return Error{message};
}

}  // namespace varnelo
