#pragma once
// Files from older programs mix encodings: most text is UTF-8, a few bytes come from an 8-bit
// code page. Reading them must lose no byte and damage no character.
#include <QByteArrayView>
#include <QString>

namespace varnelo {

// Every valid UTF-8 sequence as its character and every byte that is not part of one as the
// Latin-1 character of that byte.
QString DecodeUtf8OrLatin1(QByteArrayView bytes);

}  // namespace varnelo
