/*
 * Tests Registry, a store of keys that hold string and integer values in a text file similar to a
 * .reg file. The tests cover reading when the file is absent, the exact file format written,
 * lenient parsing of hand-written files, matching names without regard to case while keeping the
 * first spelling, converting between strings and numbers, listing direct subkeys, deleting keys
 * and values, round trips of awkward text, failure messages, and the default file location. A
 * fresh Registry on the same file reads back everything, so each call works from the file.
 */
#include "core/platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <sys/stat.h>

using varnelo::Registry;

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}
std::string text(const std::optional<QString>& s)
{
    return s ? s->toStdString() : "<none>";
}

// EXPECT_OK evaluates its expression once and prints the status message on failure; the
// do/while(false) makes it act as a single statement after an if.
#define EXPECT_OK(expr)                                                                                                \
    do {                                                                                                               \
        const auto status_ = (expr);                                                                                   \
        EXPECT_TRUE(status_.ok()) << text(status_.message());                                                          \
    } while (false)

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The folder does not exist yet: the first write has to make it.
    Registry reg{dir.filePath(QStringLiteral("config/varnelo/registry.reg"))};

    // fileText returns "<unreadable>" when the file cannot be opened, so comparing it with the
    // expected text fails visibly instead of stopping the test.
    std::string fileText() const
    {
        QFile file(reg.file());
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    // put writes raw bytes, creating the folder first, so a test can feed the parser a file
    // written by hand.
    void put(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(reg.file()).absolutePath()));
        QFile file(reg.file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(RegistryTest, MissingStoreReadsAsEmptyAndFirstWriteMakesAPrivateFolder)
{
    const QString key = QStringLiteral("Software\\Varnelo");
    EXPECT_FALSE(reg.readString(key, QStringLiteral("x")).has_value());
    EXPECT_FALSE(reg.readInteger(key, QStringLiteral("x")).has_value());
    EXPECT_FALSE(reg.keyExists(key));
    EXPECT_TRUE(reg.subkeys(QString()).isEmpty());
    EXPECT_TRUE(reg.valueNames(key).isEmpty());

    // Deleting what is not there succeeds and creates nothing.
    EXPECT_OK(reg.deleteKey(key));
    EXPECT_OK(reg.deleteValue(key, QStringLiteral("x")));
    // The two deletes above left no file behind.
    EXPECT_FALSE(QFileInfo::exists(reg.file()));

    EXPECT_OK(reg.writeString(key, QStringLiteral("x"), QStringLiteral("1")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(reg.file()).absolutePath()).constData(), &info), 0);
    // The first write creates the folder with mode 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("x"))), "1");
}

TEST_F(RegistryTest, WritesTheDocumentedFileFormat)
{
    const QString key = QStringLiteral("Software\\Varnelo\\Reg");
    EXPECT_OK(reg.writeString(key, QStringLiteral("Path"), QStringLiteral("C:\\Dir\\\"x\"")));
    EXPECT_OK(reg.writeInteger(key, QStringLiteral("Count"), -42));
    EXPECT_OK(
        reg.writeInteger(QStringLiteral("Software\\Other"), QStringLiteral("Big"), std::numeric_limits<qint64>::max()));
    // The expected text: each key name in brackets, quoted value names, backslash and quote
    // escaped with a backslash, integers as decimal after dword: (including negatives and the
    // 64-bit maximum), LF line endings, and a blank line between keys.
    EXPECT_EQ(fileText(), "[Software\\Varnelo\\Reg]\n"
                          "\"Path\"=\"C:\\\\Dir\\\\\\\"x\\\"\"\n"
                          "\"Count\"=dword:-42\n"
                          "\n"
                          "[Software\\Other]\n"
                          "\"Big\"=dword:9223372036854775807\n");
}

TEST_F(RegistryTest, ReadsAHandWrittenFileAndSkipsWhatItCannotParse)
{
    // The input has a UTF-8 BOM, CRLF endings, a value before any key, spaces around "=", a line
    // that is not a value, an unterminated string, trailing junk, DWORD in capitals, the 64-bit
    // minimum, one past the 64-bit maximum, a zero-padded hex-looking number, and a second section
    // that names the same key in other case.
    put("\xEF\xBB\xBF\"Orphan\"=\"before any key\"\r\n"
        "[Software\\Varnelo]\r\n"
        "  \"Name\" = \"Value\"  \r\n"
        "not a value line\r\n"
        "\"Broken\"=\"unterminated\r\n"
        "\"Trailing\"=\"x\" junk\r\n"
        "\"Count\"=DWORD:-12\r\n"
        "\"Min\"=dword:-9223372036854775808\r\n"
        "\"Over\"=dword:9223372036854775808\r\n"
        "\"Hex\"=dword:0000000a\r\n"
        "\r\n"
        "[SOFTWARE\\VARNELO]\r\n"
        "\"name\"=\"second\"\r\n"
        "\"More\"=\"\\u00e9 caf\xC3\xA9\"\r\n");
    const QString key = QStringLiteral("software\\varnelo");

    // NAME finds "Name" from the first section with "Value", not the "second" that the later
    // section gives to the same name, so the first occurrence wins.
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("NAME"))), "Value");
    EXPECT_EQ(reg.readInteger(key, QStringLiteral("count")), -12);
    EXPECT_EQ(reg.readInteger(key, QStringLiteral("Min")), std::numeric_limits<qint64>::min());
    // In the file, backslash-u leaves just "u", so an unknown escape loses its backslash, and the
    // raw UTF-8 é is kept as it is.
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("More"))), "u00e9 caf\xC3\xA9");
    // Only the values that parse are listed. Orphan, Broken, Trailing, the overflowing Over and
    // the Hex value are gone, and More from the second section joins the same key.
    EXPECT_EQ(reg.valueNames(key), QStringList({QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("Min"),
                                                QStringLiteral("More")}));
    EXPECT_EQ(reg.subkeys(QStringLiteral("SOFTWARE")), QStringList({QStringLiteral("Varnelo")}));

    // A write keeps every value it could read.
    EXPECT_OK(reg.writeInteger(key, QStringLiteral("Count"), 5));
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("name"))), "Value");
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("more"))), "u00e9 caf\xC3\xA9");
    EXPECT_EQ(reg.readInteger(key, QStringLiteral("count")), 5);
}

TEST_F(RegistryTest, KeysAndNamesMatchWithoutCaseAndKeepTheFirstSpelling)
{
    EXPECT_OK(reg.writeInteger(QStringLiteral("Software\\Varnelo\\Window"), QStringLiteral("Left"), 10));
    // Leading, trailing and doubled separators are ignored and case does not matter, so this
    // overwrites the same Left value instead of adding one.
    EXPECT_OK(reg.writeInteger(QStringLiteral("\\software\\\\VARNELO\\window\\"), QStringLiteral("LEFT"), 20));
    EXPECT_OK(reg.writeString(QStringLiteral("SOFTWARE\\VARNELO\\Other"), QStringLiteral("n"), QStringLiteral("v")));

    EXPECT_EQ(reg.readInteger(QStringLiteral("SOFTWARE\\varnelo\\WINDOW"), QStringLiteral("left")), 20);
    EXPECT_EQ(reg.valueNames(QStringLiteral("software\\varnelo\\window")), QStringList({QStringLiteral("Left")}));
    EXPECT_EQ(reg.subkeys(QStringLiteral("software")), QStringList({QStringLiteral("Varnelo")}));
    EXPECT_EQ(reg.subkeys(QStringLiteral("Software\\Varnelo")),
              QStringList({QStringLiteral("Window"), QStringLiteral("Other")}));
    // The new key was written as SOFTWARE\VARNELO\Other, yet the file shows the Software\Varnelo
    // spelling already stored for the parent.
    EXPECT_NE(fileText().find("[Software\\Varnelo\\Other]"), std::string::npos) << fileText();
}

TEST_F(RegistryTest, StringsAndNumbersConvertWhereTheyCan)
{
    const QString key = QStringLiteral("k");
    // Strings are stored as given. readInteger below trims spaces, so " -42 " reads as -42, while
    // "4x" and the empty string give no number.
    EXPECT_OK(reg.writeString(key, QStringLiteral("decimal"), QStringLiteral(" -42 ")));
    EXPECT_OK(reg.writeString(key, QStringLiteral("word"), QStringLiteral("4x")));
    EXPECT_OK(reg.writeString(key, QStringLiteral("empty"), QString()));
    EXPECT_OK(reg.writeInteger(key, QStringLiteral("number"), std::numeric_limits<qint64>::min()));

    EXPECT_EQ(reg.readInteger(key, QStringLiteral("decimal")), -42);
    EXPECT_FALSE(reg.readInteger(key, QStringLiteral("word")).has_value());
    EXPECT_FALSE(reg.readInteger(key, QStringLiteral("empty")).has_value());
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("empty"))), "");
    // An integer read as a string comes back in decimal.
    EXPECT_EQ(text(reg.readString(key, QStringLiteral("number"))), "-9223372036854775808");

    // Writing the other type replaces the value rather than adding a second one.
    EXPECT_OK(reg.writeInteger(key, QStringLiteral("WORD"), 7));
    EXPECT_EQ(reg.readInteger(key, QStringLiteral("word")), 7);
    EXPECT_EQ(reg.valueNames(key).count(QStringLiteral("word")), 1);
    EXPECT_NE(fileText().find("\"word\"=dword:7\n"), std::string::npos) << fileText();
}

TEST_F(RegistryTest, SubkeysAreDirectChildrenOnce)
{
    // subkeys lists direct children once each, in the order they first appear, merging b and B.
    // For "a" that gives b (from a\b\c) and then bc.
    for (const char* key : {"a\\b\\c", "a\\bc", "a\\B\\d", "x", "a\\b\\c\\deep"})
        EXPECT_OK(reg.writeInteger(QString::fromUtf8(key), QStringLiteral("v"), 1));

    EXPECT_EQ(reg.subkeys(QString()), QStringList({QStringLiteral("a"), QStringLiteral("x")}));
    EXPECT_EQ(reg.subkeys(QStringLiteral("A")), QStringList({QStringLiteral("b"), QStringLiteral("bc")}));
    EXPECT_EQ(reg.subkeys(QStringLiteral("a\\b")), QStringList({QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(reg.subkeys(QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(reg.subkeys(QStringLiteral("nothing")).isEmpty());

    // "a" and "a\b" have no values of their own, yet keys below them make them exist.
    EXPECT_TRUE(reg.keyExists(QStringLiteral("a")));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("A\\B")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("a\\b\\z")));
    // a\bcd only shares a prefix with a\bc, so prefixes count only at a separator.
    EXPECT_FALSE(reg.keyExists(QStringLiteral("a\\bcd")));
}

TEST_F(RegistryTest, DeleteKeyTakesEverythingBelowButNotLookalikes)
{
    for (const char* key : {"a\\b", "a\\b\\c", "a\\B\\d\\e", "a\\bc", "a\\other"})
        EXPECT_OK(reg.writeInteger(QString::fromUtf8(key), QStringLiteral("v"), 1));

    // Deleting A\b removes a\b and everything below it, whatever the case, but leaves a\bc, whose
    // name only starts with the same letters.
    EXPECT_OK(reg.deleteKey(QStringLiteral("A\\b")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("a\\b")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("a\\b\\d\\e")));
    EXPECT_EQ(reg.readInteger(QStringLiteral("a\\bc"), QStringLiteral("v")), 1);
    EXPECT_EQ(reg.subkeys(QStringLiteral("a")), QStringList({QStringLiteral("bc"), QStringLiteral("other")}));

    EXPECT_OK(reg.deleteValue(QStringLiteral("a\\BC"), QStringLiteral("V")));
    EXPECT_FALSE(reg.readInteger(QStringLiteral("a\\bc"), QStringLiteral("v")).has_value());
    EXPECT_TRUE(reg.keyExists(QStringLiteral("a\\bc")));  // an emptied key is still a key
    // After its only value is deleted, a\bc is written as a bare header followed by the blank
    // separator line.
    EXPECT_EQ(fileText(), "[a\\bc]\n\n[a\\other]\n\"v\"=dword:1\n");
}

struct Awkward {
    const char* name;
    QString text;
};

class RegistryTextTest : public RegistryTest, public ::testing::WithParamInterface<Awkward> {};

TEST_P(RegistryTextTest, NamesAndValuesComeBackExactly)
{
    const QString& s = GetParam().text;
    // Key names cannot hold "\" (the separator) or line breaks; everything else is in them too.
    const QString key =
        QStringLiteral(u"Software\\Varnelo \u00C9t\u00E9 [x]\\") + QString(s).remove(u'\\').remove(u'\n').remove(u'\r');
    EXPECT_OK(reg.writeString(key, QStringLiteral("before"), QStringLiteral("b")));
    EXPECT_OK(reg.writeString(key, s, s));
    EXPECT_OK(reg.writeString(key, QStringLiteral("after"), QStringLiteral("a")));

    const Registry other(reg.file());  // nothing is cached between calls
    EXPECT_EQ(text(other.readString(key, s)), text(s));
    EXPECT_EQ(other.valueNames(key), QStringList({QStringLiteral("before"), s, QStringLiteral("after")}));
    EXPECT_EQ(text(other.readString(key, QStringLiteral("after"))), "a");
}

// The lambda names each case after its name field, so a failure shows which text broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTextTest,
    ::testing::Values(Awkward{"Plain", QStringLiteral("plain")}, Awkward{"Quotes", QStringLiteral("say \"hi\" \"")},
                      Awkward{"Backslashes", QStringLiteral("C:\\dir\\")},
                      Awkward{"EscapeLookalikes", QStringLiteral("\\n \\\" \\\\ \\u0041")},
                      Awkward{"LineBreaks", QStringLiteral("one\ntwo\r\n[three]")},
                      Awkward{"LooksLikeAValue", QStringLiteral("\"=dword:5")},
                      Awkward{"NonAscii", QStringLiteral(u"\u00E9t\u00E9 \u65E5\u672C \U0001F600")},
                      Awkward{"Padded", QStringLiteral("  padded\t ")}, Awkward{"Empty", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, FailedWritesNameTheFullPathAndKeepTheOldStore)
{
    // The store's path is a folder: it cannot be read or replaced, and what it holds stays.
    const QString folder = dir.filePath(QStringLiteral("store.reg"));
    // The store's path is a folder that has something in it. The write fails with a message naming
    // the full path, the folder's contents remain, nothing can be read, and deleteKey fails too.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    Registry onFolder(folder);
    const auto status = onFolder.writeString(QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("v"));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(text(status.message()), "Unable to write to " + text(folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(onFolder.readString(QStringLiteral("k"), QStringLiteral("n")).has_value());
    EXPECT_FALSE(onFolder.deleteKey(QStringLiteral("k")).ok());

    // A plain file stands where the folder should be made.
    const QString blocked = dir.filePath(QStringLiteral("plainfile/registry.reg"));
    QFile plain(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A regular file stands where a parent folder is needed, so the folder cannot be made and the
    // write fails with the full path.
    const auto blockedStatus = Registry(blocked).writeInteger(QStringLiteral("k"), QStringLiteral("n"), 1);
    ASSERT_FALSE(blockedStatus.ok());
    EXPECT_EQ(text(blockedStatus.message()), "Unable to write to " + text(blocked));
}

TEST_F(RegistryTest, KeyNamesWithLineBreaksAreRefused)
{
    EXPECT_OK(reg.writeString(QStringLiteral("k"), QStringLiteral("n"), QStringLiteral("v")));
    const std::string before = fileText();
    // A key name holding a line break could add a forged section header, so the write is refused
    // and the file stays byte for byte the same.
    EXPECT_FALSE(reg.writeString(QStringLiteral("bad\n[k]"), QStringLiteral("n"), QStringLiteral("forged")).ok());
    EXPECT_EQ(fileText(), before);
}

// Restores an environment variable when the test ends, whatever happens.
class EnvGuard {
public:
    // had_ tells an unset variable apart from one set to empty, since qgetenv gives an empty array
    // for both, and the destructor restores whichever was the case.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST_F(RegistryTest, DefaultFileFollowsXdgConfigHome)
{
    const EnvGuard xdg("XDG_CONFIG_HOME");
    const EnvGuard home("HOME");

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    // With XDG_CONFIG_HOME set, the file is $XDG_CONFIG_HOME/varnelo/registry.reg; without it, it
    // is $HOME/.config/varnelo/registry.reg.
    EXPECT_EQ(text(Registry::defaultFile()), text(dir.filePath(QStringLiteral("xdg/varnelo/registry.reg"))));

    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(text(Registry::defaultFile()), text(dir.filePath(QStringLiteral(".config/varnelo/registry.reg"))));
}

}  // namespace
