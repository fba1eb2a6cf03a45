/*
 * Converts colours between the settings file's text and 32-bit values. Both directions search one
 * fixed table of names first, so every value in the table is written as its name and read back
 * from it. Other text goes to a hexadecimal parser after a leading '$', or to a decimal parser
 * otherwise; both share one digit reader and reject anything needing more than 32 bits.
 */
#include "core/settings/colours.h"

#include <iterator>
#include <optional>

namespace varnelo {
namespace {

struct NamedColour {
    QLatin1StringView name;
    quint32 value;
};

// Plain colours fit in 24 bits, so a desktop value such as desktop(5), 0x80000005, can never equal
// one of them.
constexpr quint32 desktop(quint32 index)
{
    return 0x80000000u + index;
}

// Desktop colours keep their index order: the value is 0x80000000 plus the position.
constexpr NamedColour kColours[] = {
    {QLatin1StringView("clBlack"), 0x000000u},
    {QLatin1StringView("clMaroon"), 0x000080u},
    {QLatin1StringView("clGreen"), 0x008000u},
    {QLatin1StringView("clOlive"), 0x008080u},
    {QLatin1StringView("clNavy"), 0x800000u},
    {QLatin1StringView("clPurple"), 0x800080u},
    {QLatin1StringView("clTeal"), 0x808000u},
    {QLatin1StringView("clGray"), 0x808080u},
    {QLatin1StringView("clSilver"), 0xC0C0C0u},
    {QLatin1StringView("clRed"), 0x0000FFu},
    {QLatin1StringView("clLime"), 0x00FF00u},
    {QLatin1StringView("clYellow"), 0x00FFFFu},
    {QLatin1StringView("clBlue"), 0xFF0000u},
    {QLatin1StringView("clFuchsia"), 0xFF00FFu},
    {QLatin1StringView("clAqua"), 0xFFFF00u},
    {QLatin1StringView("clWhite"), 0xFFFFFFu},
    {QLatin1StringView("clScrollBar"), desktop(0)},
    {QLatin1StringView("clBackground"), desktop(1)},
    {QLatin1StringView("clActiveCaption"), desktop(2)},
    {QLatin1StringView("clInactiveCaption"), desktop(3)},
    {QLatin1StringView("clMenu"), desktop(4)},
    {QLatin1StringView("clWindow"), desktop(5)},
    {QLatin1StringView("clWindowFrame"), desktop(6)},
    {QLatin1StringView("clMenuText"), desktop(7)},
    {QLatin1StringView("clWindowText"), desktop(8)},
    {QLatin1StringView("clCaptionText"), desktop(9)},
    {QLatin1StringView("clActiveBorder"), desktop(10)},
    {QLatin1StringView("clInactiveBorder"), desktop(11)},
    {QLatin1StringView("clAppWorkSpace"), desktop(12)},
    {QLatin1StringView("clHighlight"), desktop(13)},
    {QLatin1StringView("clHighlightText"), desktop(14)},
    {QLatin1StringView("clBtnFace"), desktop(15)},
    {QLatin1StringView("clBtnShadow"), desktop(16)},
    {QLatin1StringView("clGrayText"), desktop(17)},
    {QLatin1StringView("clBtnText"), desktop(18)},
    {QLatin1StringView("clInactiveCaptionText"), desktop(19)},
    {QLatin1StringView("clBtnHighlight"), desktop(20)},
    {QLatin1StringView("cl3DDkShadow"), desktop(21)},
    {QLatin1StringView("cl3DLight"), desktop(22)},
    {QLatin1StringView("clInfoText"), desktop(23)},
    {QLatin1StringView("clInfoBk"), desktop(24)},
};
// Pins the table at 16 plain colours plus 25 desktop ones, so adding or dropping a name fails to
// compile.
static_assert(std::size(kColours) == 41);

// Only ASCII digits count: other scripts' digits are not numbers in the file.
int digitValue(QChar c)
{
    // Gives 0 to 15 for hexadecimal digits in either case and -1 otherwise; the decimal parser
    // must reject 10 to 15 itself.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<quint32> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Held in 64 bits so that one digit too many is caught: '$FFFFFFFF' gives 0xFFFFFFFF, while
    // '$100000000' passes the limit on its ninth digit.
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | quint64(d);
        if (value > 0xFFFFFFFFu)  // leading zeros never get here
            return std::nullopt;
    }
    return quint32(value);
}

// Negative numbers keep their two's-complement bits, as the file has always stored them.
std::optional<quint32> parseDecimal(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    // The limit allows magnitudes up to 2147483648 when negative and 4294967295 otherwise.
    const quint64 limit = negative ? 0x80000000u : 0xFFFFFFFFu;
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = digitValue(c);
        if (d < 0 || d > 9)
            return std::nullopt;
        value = value * 10 + quint64(d);
        if (value > limit)
            return std::nullopt;
    }
    // Unsigned negation: '-1' gives 0xFFFFFFFF, and '-2147483648' gives 0x80000000, which
    // ColourText writes as clScrollBar.
    return negative ? quint32(0u - quint32(value)) : quint32(value);
}

}  // namespace

Result<quint32> ParseColour(const QString& text)
{
    const QString t = text.trimmed();
    for (const NamedColour& c : kColours)
        if (t.compare(c.name, Qt::CaseInsensitive) == 0)
            return c.value;
    // Any other text, including a '+' sign or blanks between digits, fails in the decimal parser.
    const std::optional<quint32> number = t.startsWith(u'$') ? parseHex(QStringView(t).mid(1)) : parseDecimal(t);
    if (number)
        return *number;
    // The message quotes the trimmed text, not the text as given.
    return makeError(u'\'' + t + QLatin1StringView("' is not a valid integer value"));
}

QString ColourText(quint32 value)
{
    for (const NamedColour& c : kColours)
        if (c.value == value)
            return QString(c.name);
    // Pads to eight digits, so 0x123456 becomes '$00123456' and reads back as the same value.
    return u'$' + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace varnelo
