#pragma once
// Colours as the settings file writes them: a colour name such as "clWindow", "$" and
// hexadecimal digits, or a decimal number. Values are 0x00BBGGRR, or 0x80000000 plus the
// index of a desktop colour.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

// Names match without regard to case; surrounding blanks are ignored. Numbers beyond
// 32 bits and anything else give "'<text>' is not a valid integer value".
Result<quint32> ParseColour(const QString& text);
// The colour's name when it has one, otherwise "$" and eight upper-case hexadecimal digits.
QString ColourText(quint32 value);

}  // namespace varnelo
