#pragma once
// Character references as HTML writes them: "&amp;", "&#233;", "&#x1F600;".
#include <QString>
#include <QStringView>

namespace varnelo {

// The text with its character references replaced by the characters they stand for. Named ones
// count only with their closing semicolon; numeric ones also without it, as browsers read them.
// An unknown name stays as written; a number that is no character becomes U+FFFD.
QString DecodeHtmlEntities(QStringView text);

}  // namespace varnelo
