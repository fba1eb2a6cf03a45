#include "core/platform/addressscheme.h"

namespace varnelo {
namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSchemeCharacter(QChar c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'+' || c == u'.' || c == u'-';
}

// Whether the text after a ":" reads as a port: one to five digits, then the end of the
// address or the start of its path, query or fragment.
bool IsPort(QStringView rest)
{
    qsizetype digits = 0;
    while (digits < rest.size() && IsAsciiDigit(rest[digits]))
        ++digits;
    if (digits == 0 || digits > 5)
        return false;
    return digits == rest.size() || rest[digits] == u'/' || rest[digits] == u'?' || rest[digits] == u'#';
}

}  // namespace

bool HasScheme(const QString& address)
{
    if (address.isEmpty() || !IsAsciiLetter(address.front()))
        return false;
    qsizetype colon = 1;
    while (colon < address.size() && IsSchemeCharacter(address[colon]))
        ++colon;
    if (colon == address.size() || address[colon] != u':')
        return false;
    return !IsPort(QStringView(address).mid(colon + 1));
}

QString AddressToOpen(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || HasScheme(trimmed))
        return address;
    if (trimmed.startsWith(u'/') || trimmed.startsWith(QStringLiteral("~/")) || trimmed.startsWith(QStringLiteral("./"))
        || trimmed.startsWith(QStringLiteral("../")))
        return address;
    return QStringLiteral("http://") + trimmed;
}

}  // namespace varnelo
