#pragma once
// Auto-login passwords are not kept in the settings file as plain text: their UTF-8 bytes are
// XORed with the user's name and written as "#" and the decimal code of each byte.
#include "core/common/result.h"

#include <QByteArray>
#include <QString>

namespace varnelo {

// The bytes of a "#3#0#16" text: every run of digits gives one byte (its value mod 256) and
// every other character only separates. A run above 2147483647 is an error naming the run.
Result<QByteArray> DecodeNumberForm(const QByteArray& text);

// XORs the UTF-8 bytes of text with those of key, repeating the key. With numberForm the text is
// a password and the result its stored form ("#" and a byte's code, for every byte); without it
// the text is a stored value, taken in number form when it starts with '#', and the result the
// bytes read as UTF-8. Storing never fails; reading fails only on a run of digits too long.
// Storing a password is ScrambleText(password, user, true); reading it back is
// ScrambleText(stored, user, false).
Result<QString> ScrambleText(const QString& text, const QString& key, bool numberForm);

}  // namespace varnelo
