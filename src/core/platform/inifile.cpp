#include "core/platform/inifile.h"

#include "core/common/atomicfile.h"
#include "core/common/textdecoding.h"

#include <QFile>
#include <QFileInfo>

namespace varnelo {
namespace {

// A stray '\r' counts as blank so that a CRLF line inside an LF file still reads cleanly.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

enum class Kind { Other, Section, Key };

struct Line {
    Kind kind = Kind::Other;
    QStringView name;   // section or key name
    QStringView value;  // key lines only
};

Line classify(const QString& text)
{
    const QStringView t = trimBlanks(text);
    if (t.isEmpty() || t[0] == u';' || t[0] == u'#')
        return {};
    if (t[0] == u'[') {
        const qsizetype close = t.indexOf(u']');
        if (close < 0)
            return {};
        return {Kind::Section, trimBlanks(t.mid(1, close - 1)), {}};
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return {};
    const QStringView key = trimBlanks(t.left(eq));
    if (key.isEmpty())
        return {};
    // A line break ends a value: a CR inside the line (old Mac line ends) must not carry the
    // next key into it, not even when it comes right after the '='.
    QStringView value = t.mid(eq + 1);
    if (const qsizetype lineBreak = value.indexOf(u'\r'); lineBreak >= 0)
        value.truncate(lineBreak);
    return {Kind::Key, key, trimBlanks(value)};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section's header line and the index just past its last line.
struct Span {
    qsizetype header = -1;
    qsizetype end = -1;
    bool found() const { return header >= 0; }
};

Span findSection(const QStringList& lines, QStringView section, qsizetype from = 0)
{
    Span span;
    for (qsizetype i = from; i < lines.size(); ++i) {
        const Line line = classify(lines[i]);
        if (line.kind != Kind::Section)
            continue;
        if (span.found()) {
            span.end = i;
            return span;
        }
        if (sameName(line.name, section))
            span.header = i;
    }
    if (span.found())
        span.end = lines.size();
    return span;
}

qsizetype findKey(const QStringList& lines, const Span& span, QStringView key)
{
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const Line line = classify(lines[i]);
        if (line.kind == Kind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

// A line break inside a name or value would split it into lines of its own.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString decode(QByteArray bytes)
{
    // Every mark at the start goes: an editor may put its own before one already there, and a
    // mark left in the text would be written as the first bytes and read back as a mark.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Older files were written in the ANSI code page: such bytes come through as Latin-1.
    return DecodeUtf8OrLatin1(bytes);
}

std::optional<int> digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    if (d < 0 || d >= base)
        return std::nullopt;
    return d;
}

// Decimal, or "$" and up to 16 hexadecimal digits taken as a 64-bit pattern
// ("$FFFFFFFFFFFFFFFF" is -1), each with an optional sign in front.
std::optional<qint64> parseInteger(QStringView text)
{
    QStringView t = trimBlanks(text);
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    const bool hex = !t.isEmpty() && t[0] == u'$';
    if (hex)
        t = t.mid(1);
    if (t.isEmpty())
        return std::nullopt;

    quint64 magnitude = 0;
    if (hex) {
        int significant = 0;
        for (QChar c : t) {
            const auto d = digitValue(c, 16);
            if (!d)
                return std::nullopt;
            if (magnitude == 0 && *d == 0)
                continue;
            if (++significant > 16)
                return std::nullopt;
            magnitude = (magnitude << 4) | quint64(*d);
        }
    } else {
        const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        for (QChar c : t) {
            const auto d = digitValue(c, 10);
            if (!d)
                return std::nullopt;
            if (magnitude > (limit - quint64(*d)) / 10)
                return std::nullopt;
            magnitude = magnitude * 10 + quint64(*d);
        }
    }
    // Unsigned arithmetic wraps, so negating 2^63 lands on the smallest qint64 without overflow.
    return static_cast<qint64>(negative ? quint64(0) - magnitude : magnitude);
}

}  // namespace

Result<IniFile> IniFile::load(const QString& path)
{
    IniFile ini(path);
    const QFileInfo info(path);
    if (!info.exists())
        return ini;
    const Error unreadable = makeError(QStringLiteral("Unable to read ") + info.absoluteFilePath());
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable;

    const QString text = decode(bytes);
    const qsizetype firstBreak = text.indexOf(u'\n');
    ini.crlf_ = firstBreak > 0 && text[firstBreak - 1] == u'\r';
    ini.lines_ = text.split(u'\n');
    // "a\n" splits into "a" and "": the empty tail is not a line. Without a final line end
    // the last piece is a real line and stays.
    if (text.isEmpty() || text.endsWith(u'\n'))
        ini.lines_.removeLast();
    if (ini.crlf_) {
        for (QString& line : ini.lines_)
            if (line.endsWith(u'\r'))
                line.chop(1);
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const Span span = findSection(lines_, section);
    if (!span.found())
        return std::nullopt;
    const qsizetype at = findKey(lines_, span, key);
    if (at < 0)
        return std::nullopt;
    return classify(lines_[at]).value.toString();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    const auto number = parseInteger(*text);
    return number ? *number != 0 : fallback;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString v = oneLine(value);
    const Span span = findSection(lines_, section);
    if (!span.found()) {
        if (!lines_.isEmpty() && !trimBlanks(lines_.last()).isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + oneLine(section) + QLatin1Char(']'));
        lines_.append(oneLine(key) + QLatin1Char('=') + v);
        return;
    }

    const qsizetype at = findKey(lines_, span, key);
    if (at >= 0) {
        // Reading trims the value, so an equal trimmed value is already what a reader sees.
        if (classify(lines_[at]).value == trimBlanks(v))
            return;
        const qsizetype eq = lines_[at].indexOf(u'=');
        lines_[at] = lines_[at].left(eq) + QLatin1Char('=') + v;
        return;
    }

    // After the last key of the section; with no keys yet, after its last non-blank line,
    // so the blank lines that separate it from the next section stay below it.
    qsizetype lastKey = -1;
    qsizetype lastContent = span.header;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        if (classify(lines_[i]).kind == Kind::Key)
            lastKey = i;
        if (!trimBlanks(lines_[i]).isEmpty())
            lastContent = i;
    }
    const qsizetype insertAt = (lastKey >= 0 ? lastKey : lastContent) + 1;
    lines_.insert(insertAt, oneLine(key) + QLatin1Char('=') + v);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(lines_, section).found();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString& text : lines_) {
        const Line line = classify(text);
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name.toString());
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const Span span = findSection(lines_, section);
    if (!span.found())
        return names;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const Line line = classify(lines_[i]);
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name.toString());
    }
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    // Every occurrence goes: leaving a later duplicate would bring stale values back.
    for (Span span = findSection(lines_, section); span.found(); span = findSection(lines_, section, span.header))
        lines_.remove(span.header, span.end - span.header);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const Span span = findSection(lines_, section);
    if (!span.found())
        return;
    const qsizetype at = findKey(lines_, span, key);
    if (at >= 0)
        lines_.removeAt(at);
}

QString IniFile::toText() const
{
    if (lines_.isEmpty())
        return QString();
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return lines_.join(eol) + eol;
}

Status IniFile::save() const
{
    if (path_.isEmpty())
        return makeError(QStringLiteral("Unable to write to ") + QFileInfo(path_).absoluteFilePath());
    return WriteFileAtomically(path_, toText().toUtf8());
}

}  // namespace varnelo
