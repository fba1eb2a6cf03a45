/*
 * Keeps a tree of keys and named values in one text file made of "[path]" lines, each followed by
 * "name"="text" or "name"=dword:N lines. Every public call reads the whole file into a Hive, a
 * flat list of keys holding their full paths. A change goes through modify, which re-reads the
 * file, applies the edit and writes the result back only when the edit reports a change. Key and
 * value names match without regard to case. Nothing is cached between calls, so each read sees the
 * file as it is on disk.
 */
#include "core/platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>

namespace varnelo {
namespace {

// One named value: isNumber chooses whether number or text holds the data; the other field stays
// at its default.
struct Value {
    QString name;
    bool isNumber = false;
    QString text;
    qint64 number = 0;
};

// A key is stored under its full path; a parent exists only as a prefix of other keys' paths, not
// as an entry of its own.
struct Key {
    QString path;  // names joined by "\", spelled as first written
    QList<Value> values;
};

using Hive = QList<Key>;

// Empty names are dropped, so leading, trailing or doubled backslashes are ignored and an empty
// path gives no names, which stands for the root.
QStringList components(QStringView path)
{
    return path.toString().split(u'\\', Qt::SkipEmptyParts);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when `path` starts with all of `prefix`'s names.
bool startsWith(const QStringList& path, const QStringList& prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (!sameName(path[i], prefix[i]))
            return false;
    return true;
}

qsizetype findKey(const Hive& hive, const QStringList& path)
{
    for (qsizetype i = 0; i < hive.size(); ++i) {
        const QStringList names = components(hive[i].path);
        // An exact match: the same number of names, each equal without regard to case; a key that
        // merely starts with the path does not count.
        if (names.size() == path.size() && startsWith(names, path))
            return i;
    }
    return -1;
}

qsizetype findValue(const Key& key, QStringView name)
{
    for (qsizetype i = 0; i < key.values.size(); ++i)
        if (sameName(key.values[i].name, name))
            return i;
    return -1;
}

// Null when the key or the value is missing; the pointer points into `hive` and is valid only
// while that hive lives unchanged.
const Value* lookup(const Hive& hive, const QString& key, const QString& name)
{
    const qsizetype k = findKey(hive, components(key));
    if (k < 0)
        return nullptr;
    const qsizetype v = findValue(hive[k], name);
    return v < 0 ? nullptr : &hive[k].values[v];
}

// A new key takes the spelling of the parents that already exist, so one key never shows
// up under two spellings.
QString spelledLike(const Hive& hive, QStringList path)
{
    // At each depth the first key whose path starts with the names so far lends its spelling.
    // Example: with key "Software\App", a new "software\app\Win" becomes "Software\App\Win".
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        const QStringList prefix = path.mid(0, depth + 1);
        for (const Key& key : hive) {
            const QStringList names = components(key.path);
            if (startsWith(names, prefix)) {
                path[depth] = names[depth];
                break;
            }
        }
    }
    return path.join(u'\\');
}

std::optional<qint64> parseDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    // Empty text, blank text or a lone sign is rejected here.
    if (i == t.size())
        return std::nullopt;
    // The negative limit is one larger, so -9223372036854775808 parses while 9223372036854775808
    // does not.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 d = c - u'0';
        // Checked before multiplying, so magnitude never passes the limit. E.g. for a positive
        // value, 922337203685477580 followed by 8 fails because it exceeds (limit - 8) / 10 =
        // 922337203685477579, while a following 7 still fits.
        if (magnitude > (limit - d) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    // Negation wraps in unsigned arithmetic and the cast gives the negative value; a magnitude of
    // 2^63 becomes the smallest qint64.
    return static_cast<qint64>(negative ? quint64(0) - magnitude : magnitude);
}

// Line breaks are escaped as well, so a value can never spill onto a line of its own.
QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Reads a quoted string starting at `pos`; `pos` ends just past the closing quote.
std::optional<QString> unquote(QStringView line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size();) {
        const QChar c = line[pos++];
        if (c == u'"')
            return out;
        if (c == u'\\' && pos < line.size()) {
            const QChar escaped = line[pos++];
            out += escaped == u'n' ? QChar(u'\n') : escaped == u'r' ? QChar(u'\r') : escaped;
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

void skipSpaces(QStringView line, qsizetype& pos)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

// Accepts only "name" = "text" or "name" = dword:N, with blanks allowed around "="; the dword
// prefix matches in any case and N may carry a sign.
std::optional<Value> parseValue(QStringView line)
{
    qsizetype pos = 0;
    const auto name = unquote(line, pos);
    if (!name)
        return std::nullopt;
    skipSpaces(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    skipSpaces(line, pos);
    Value value{*name};
    if (pos < line.size() && line[pos] == u'"') {
        const auto text = unquote(line, pos);
        // Anything but blanks after the closing quote makes the whole line invalid.
        if (!text || !line.mid(pos).trimmed().isEmpty())
            return std::nullopt;
        value.text = *text;
        return value;
    }
    const QStringView rest = line.mid(pos);
    static const QLatin1String dword("dword:");
    if (!rest.startsWith(dword, Qt::CaseInsensitive))
        return std::nullopt;
    const auto number = parseDecimal(rest.mid(dword.size()));
    if (!number)
        return std::nullopt;
    value.isNumber = true;
    value.number = *number;
    return value;
}

Hive parse(const QString& text)
{
    Hive hive;
    qsizetype current = -1;  // values before the first key line belong nowhere
    // Each line is trimmed, so "\r\n" endings and indentation are accepted.
    for (const QString& raw : text.split(u'\n')) {
        const QStringView line = QStringView(raw).trimmed();
        if (line.isEmpty())
            continue;
        // A key line repeating an earlier key, in any case, makes its values join that first entry
        // instead of adding a second key.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringList path = components(line.mid(1, line.size() - 2));
            current = findKey(hive, path);
            if (current < 0) {
                hive.append(Key{path.join(u'\\'), {}});
                current = hive.size() - 1;
            }
            continue;
        }
        if (current < 0)
            continue;
        auto value = parseValue(line);
        // Invalid lines are dropped silently, and of two lines with the same value name in one key
        // the first wins.
        if (value && findValue(hive[current], value->name) < 0)
            hive[current].values.append(std::move(*value));
    }
    return hive;
}

QString serialize(const Hive& hive)
{
    QString out;
    for (qsizetype i = 0; i < hive.size(); ++i) {
        if (i > 0)
            out += u'\n';
        // Keys are separated by a blank line; names and texts go through quoted and numbers are
        // written in decimal, in the form parse reads back.
        out += u'[' + hive[i].path + QLatin1String("]\n");
        for (const Value& value : hive[i].values) {
            out += quoted(value.name) + u'=';
            if (value.isNumber)
                out += QLatin1String("dword:") + QString::number(value.number);
            else
                out += quoted(value.text);
            out += u'\n';
        }
    }
    return out;
}

// The store as it is on disk: nothing when there is no file, std::nullopt when it exists
// but cannot be read, so that a write never replaces a store it could not see.
std::optional<Hive> loadHive(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return Hive{};
    QFile in(file);
    // A directory, or a file that cannot be opened, counts as unreadable rather than empty.
    if (info.isDir() || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    // Those three leading bytes, when present, are removed before UTF-8 decoding so the first line
    // parses like the rest.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return parse(QString::fromUtf8(bytes));
}

Hive readHive(const QString& file)
{
    // Readers treat an unreadable store like an empty one, so every lookup then misses.
    return loadHive(file).value_or(Hive{});
}

// Only the last folder gets owner-only permissions; its parents are made with mkpath's defaults,
// and an existing folder keeps the permissions it has.
bool ensureFolder(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists())
        return true;
    const QString parent = QFileInfo(dir.absolutePath()).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // The store may hold private settings: only the owner gets in.
    return QDir().mkdir(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Re-reads the store, lets `change` edit it and writes it back atomically when it
// reports a change.
template <class Change>
Status modify(const QString& file, Change change)
{
    // Built up front so every failing step returns the same message naming the absolute file.
    const Error failure = makeError(QStringLiteral("Unable to write to ") + QFileInfo(file).absoluteFilePath());
    auto hive = loadHive(file);
    if (!hive)
        return failure;
    // No change means no write: the file and its folder stay untouched, and the call still
    // succeeds.
    if (!change(*hive))
        return Status::success();
    if (!ensureFolder(QFileInfo(file).absolutePath()))
        return failure;
    // QSaveFile writes to a temporary file and replaces the store only on commit, so a failed step
    // leaves the old store whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return failure;
    const QByteArray bytes = serialize(*hive).toUtf8();
    // A short write is cancelled, so nothing replaces the store.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return failure;
    }
    if (!out.commit())
        return failure;
    return Status::success();
}

Status setValue(const QString& file, const QString& key, Value value)
{
    const QStringList path = components(key);
    // A line break in a key name would split the key line in the file; value names and texts are
    // escaped by quoted instead.
    for (const QString& name : path)
        if (name.contains(u'\n') || name.contains(u'\r'))
            return makeError(QStringLiteral("Invalid registry key: ") + key);
    return modify(file, [&](Hive& hive) {
        qsizetype k = findKey(hive, path);
        if (k < 0) {
            hive.append(Key{spelledLike(hive, path), {}});
            k = hive.size() - 1;
        }
        QList<Value>& values = hive[k].values;
        const qsizetype v = findValue(hive[k], value.name);
        if (v < 0) {
            values.append(value);
            return true;
        }
        Value& old = values[v];
        // Writing the same type and data again is no change, so the file is not rewritten.
        if (old.isNumber == value.isNumber && old.text == value.text && old.number == value.number)
            return false;
        // The stored name keeps its first spelling; only the type and data are replaced.
        value.name = old.name;
        old = value;
        return true;
    });
}

}  // namespace

Registry::Registry(QString file) : file_(std::move(file)) {}

QString Registry::defaultFile()
{
    // When Qt gives no config location, ~/.config is used instead.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/varnelo/registry.reg");
}

std::optional<QString> Registry::readString(const QString& key, const QString& name) const
{
    const Hive hive = readHive(file_);
    const Value* value = lookup(hive, key, name);
    if (!value)
        return std::nullopt;
    // A number read as a string comes back in decimal; e.g. 42 becomes "42".
    return value->isNumber ? QString::number(value->number) : value->text;
}

std::optional<qint64> Registry::readInteger(const QString& key, const QString& name) const
{
    const Hive hive = readHive(file_);
    const Value* value = lookup(hive, key, name);
    if (!value)
        return std::nullopt;
    // A text value is parsed as a decimal, so " -7 " gives -7, while "7a" or an overflowing number
    // gives nothing.
    return value->isNumber ? std::optional<qint64>(value->number) : parseDecimal(value->text);
}

Status Registry::writeString(const QString& key, const QString& name, const QString& value)
{
    return setValue(file_, key, Value{name, false, value, 0});
}

Status Registry::writeInteger(const QString& key, const QString& name, qint64 value)
{
    return setValue(file_, key, Value{name, true, QString(), value});
}

Status Registry::deleteValue(const QString& key, const QString& name)
{
    const QStringList path = components(key);
    return modify(file_, [&](Hive& hive) {
        const qsizetype k = findKey(hive, path);
        // A missing key or value is no change; the call succeeds and the file is untouched.
        const qsizetype v = k < 0 ? -1 : findValue(hive[k], name);
        if (v < 0)
            return false;
        hive[k].values.removeAt(v);
        return true;
    });
}

Status Registry::deleteKey(const QString& key)
{
    const QStringList path = components(key);
    return modify(file_, [&](Hive& hive) {
        // Removes the key and every key whose path starts with it. E.g. "A" also removes "A\B" but
        // not "AB", since names compare whole. An empty key matches every key and empties the
        // store.
        return hive.removeIf([&](const Key& k) { return startsWith(components(k.path), path); }) > 0;
    });
}

bool Registry::keyExists(const QString& key) const
{
    const QStringList path = components(key);
    if (path.isEmpty())
        return true;  // the root is always there
    const Hive hive = readHive(file_);
    for (const Key& k : hive)
        if (startsWith(components(k.path), path))
            return true;
    return false;
}

QStringList Registry::subkeys(const QString& key) const
{
    const QStringList path = components(key);
    QStringList children;
    for (const Key& k : readHive(file_)) {
        const QStringList names = components(k.path);
        // Each child is listed once, in the spelling of the first key found under it.
        if (names.size() > path.size() && startsWith(names, path)
            && !children.contains(names[path.size()], Qt::CaseInsensitive))
            children.append(names[path.size()]);
    }
    return children;
}

QStringList Registry::valueNames(const QString& key) const
{
    // Names come in file order and as first written; an unknown key gives an empty list.
    const Hive hive = readHive(file_);
    QStringList names;
    const qsizetype k = findKey(hive, components(key));
    if (k >= 0)
        for (const Value& value : hive[k].values)
            names.append(value.name);
    return names;
}

}  // namespace varnelo
