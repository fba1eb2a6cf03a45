// An INI file of any bytes: saving and loading again gives the same file, and a value written
// under a fresh key reads back (on one line, without surrounding blanks) after the reload.
// The input is the file, optionally followed by "\0" and the value to write.
#include "core/platform/inifile.h"
#include "fuzzsupport.h"
#include "harnesses.h"

namespace varnelo::fuzz {
namespace {

// Gives what the reader should return for a written value. Both line breaks become spaces, then
// leading and trailing spaces, tabs and carriage returns are cut. Example: "\t a\r\nb " becomes
// "\t a  b " and then "a  b".
QString AsReadBack(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    qsizetype begin = 0;
    qsizetype end = value.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    while (begin < end && blank(value[begin]))
        ++begin;
    // The check end > begin makes a value of blanks only come back as an empty string instead of
    // overrunning.
    while (end > begin && blank(value[end - 1]))
        --end;
    return value.mid(begin, end - begin);
}

}  // namespace

// Runs two phases on one scratch file. First, load, save and reload must keep the whole text and
// every key's value. Second, only when the input held a NUL, a write under a fixed key must read
// back trimmed both in memory and after another save and reload, and every key loaded at first
// must keep its value.
int FuzzIniFile(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Only the first NUL splits the input. Example: "a=1\0x\0y" gives the file "a=1" and the value
    // "x\0y", so later NULs reach the value.
    const qsizetype split = input.indexOf('\0');
    const QByteArray fileBytes = split < 0 ? input : input.left(split);
    // The value is taken as UTF-8, while the file bytes go to the loader as they are.
    const QString value = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));

    const QString path = WriteScratchFile(QStringLiteral("settings.ini"), fileBytes);
    const Result<IniFile> read = IniFile::load(path);
    FUZZ_REQUIRE(read.ok(), read.ok() ? QString() : read.error().message);
    // The checks and the write below work on this copy, and the copy is what gets saved back to
    // the path.
    IniFile ini = *read;
    IniFile* const loaded = &ini;
    // This text is taken before the first save, so the comparison after the reload covers both the
    // save and the load.
    const QString before = loaded->toText();

    const Status saved = loaded->save();
    FUZZ_REQUIRE(saved.ok(), saved.ok() ? QString() : saved.error().message);
    const Result<IniFile> reloaded = IniFile::load(path);
    FUZZ_REQUIRE(reloaded.ok(), QStringLiteral("reload"));
    FUZZ_REQUIRE(reloaded->toText() == before, before);
    // The key loop walks the keys of the first load, so a key the reload adds is not caught here,
    // only one lost or changed.
    for (const QString& section : loaded->sections())
        for (const QString& key : loaded->keys(section))
            FUZZ_REQUIRE(reloaded->value(section, key) == loaded->value(section, key), section + u'/' + key);

    if (split < 0)
        return 0;
    const QString section = QStringLiteral("FuzzSection");
    const QString key = QStringLiteral("fuzzkey");
    // This earlier value is only put into the failure message, to show what the key held before
    // the write.
    const std::optional<QString> earlier = loaded->value(section, key);
    loaded->writeString(section, key, value);
    // This check reads the key back before any save, so a failure here lies in the write or read
    // in memory, not in the file.
    FUZZ_REQUIRE(loaded->readString(section, key) == AsReadBack(value), value);
    const Status savedAgain = loaded->save();
    FUZZ_REQUIRE(savedAgain.ok(), QStringLiteral("second save"));
    const Result<IniFile> afterWrite = IniFile::load(path);
    FUZZ_REQUIRE(afterWrite.ok(), QStringLiteral("reload after write"));
    // The second reload must give the same trimmed value, so line breaks in the value must not
    // split it into extra lines or keys.
    FUZZ_REQUIRE(afterWrite->readString(section, key) == AsReadBack(value),
                 value + QStringLiteral(" read back as ") + afterWrite->readString(section, key)
                     + QStringLiteral(", before: ") + earlier.value_or(QString()));
    // Every other key keeps its value.
    for (const QString& s : loaded->sections())
        for (const QString& k : loaded->keys(s))
            FUZZ_REQUIRE(afterWrite->value(s, k) == loaded->value(s, k), s + u'/' + k);
    return 0;
}

}  // namespace varnelo::fuzz
