/*
 * Tests write INI text into a temporary folder, load it, read it through IniFile's
 * case-insensitive lookups, change it, and then compare the exact bytes that save writes or reload
 * the file as the program would. They check that lines IniFile does not parse, comments, duplicate
 * keys and sections, and the file's own line ending all survive a write, and that new keys and
 * sections go next to related text. Other cases cover decoding, number parsing, and failed reads
 * and saves, whose messages must name an absolute path.
 */
#include "core/platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using varnelo::IniFile;

namespace {

// Converting to std::string lets gtest print both sides readably when a comparison fails.
std::string text(const QString& s)
{
    return s.toStdString();
}

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, which is removed when the fixture is destroyed.
    QTemporaryDir dir;

    QString path(const QString& name = QStringLiteral("settings.ini")) const { return dir.filePath(name); }

    // An ASSERT inside a void helper only returns from the helper, so a failed write marks the
    // test failed, but the test carries on to checks that then fail on the content.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("settings.ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A marker is returned instead of failing, so the comparison that follows shows the file could
    // not be read.
    std::string bytesOf(const QString& name = QStringLiteral("settings.ini")) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    // A failed load is already recorded by the EXPECT, and an empty IniFile is returned so that
    // the rest of the test can still run.
    IniFile loaded(const QByteArray& bytes) const
    {
        put(bytes);
        auto ini = IniFile::load(path());
        EXPECT_TRUE(ini.ok()) << text(ini.message());
        return ini.ok() ? ini.value() : IniFile();
    }

    // Changes go to disk and come back through a fresh load, as the program would see them.
    IniFile savedAndReloaded(const IniFile& ini) const
    {
        const auto saved = ini.save();
        EXPECT_TRUE(saved.ok()) << text(saved.message());
        // Loading from ini.path() makes the reload read exactly the file that save just wrote.
        auto again = IniFile::load(ini.path());
        EXPECT_TRUE(again.ok()) << text(again.message());
        return again.ok() ? again.value() : IniFile();
    }
};

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndTrimsKeysAndValues)
{
    // Spaces and tabs around keys and values are trimmed, but the inner space in "Plain Text" is
    // kept.
    const IniFile ini = loaded("[Options]\n  Width \t=  640 \t\nname=Plain Text\n[Other]\nwidth=1\n");

    EXPECT_EQ(text(ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("wIDTH"))), "640");
    EXPECT_EQ(ini.readInteger(QStringLiteral("options"), QStringLiteral("WIDTH"), -1), 640);
    EXPECT_EQ(text(ini.readString(QStringLiteral("options"), QStringLiteral("NAME"))), "Plain Text");
    EXPECT_EQ(text(ini.readString(QStringLiteral("other"), QStringLiteral("Width"))), "1");
    EXPECT_TRUE(ini.hasSection(QStringLiteral("OTHER")));
    // Section names come back as they are spelled in the file, whatever case was used in the
    // query.
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Options"), QStringLiteral("Other")}));
    // Keys are listed in file order and with their spelling in the file.
    EXPECT_EQ(ini.keys(QStringLiteral("options")), QStringList({QStringLiteral("Width"), QStringLiteral("name")}));

    EXPECT_EQ(text(ini.readString(QStringLiteral("Options"), QStringLiteral("Height"), QStringLiteral("none"))),
              "none");
    EXPECT_EQ(text(ini.readString(QStringLiteral("Missing"), QStringLiteral("Width"), QStringLiteral("none"))), "none");
    EXPECT_FALSE(ini.value(QStringLiteral("Missing"), QStringLiteral("Width")).has_value());
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Missing")));
    EXPECT_TRUE(ini.keys(QStringLiteral("Missing")).isEmpty());
}

TEST_F(IniFileTest, ALineBreakEndsAValueEvenRightAfterTheEqualsSign)
{
    // A CR inside a line (old Mac line ends) ends the value; the rest of the line is no key.
    const IniFile ini = loaded("[s]\r\nempty=\rnext=1\r\ncut=a b\rc=2\r\nmixed=x\r\nplain=y\n");
    // The CR right after '=' ends an empty value, so the stored empty string is returned instead
    // of the fallback "none".
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("empty"), QStringLiteral("none"))), "");
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("cut"))), "a b");
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("mixed"))), "x");
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("plain"))), "y");
    // "next=1" comes after a CR within the same LF-ended line, so it is never read as a key.
    EXPECT_FALSE(ini.value(QStringLiteral("s"), QStringLiteral("next")).has_value());
}

TEST_F(IniFileTest, MissingFileIsEmptyAndSavesWithPlainLineEnds)
{
    // A file that does not exist loads as an empty IniFile, not as an error.
    auto ini = IniFile::load(path(QStringLiteral("new.ini")));
    ASSERT_TRUE(ini.ok());
    EXPECT_TRUE(ini->sections().isEmpty());
    EXPECT_EQ(ini->readInteger(QStringLiteral("s"), QStringLiteral("k"), 7), 7);
    EXPECT_TRUE(ini->readBool(QStringLiteral("s"), QStringLiteral("k"), true));

    IniFile changed = ini.value();
    changed.writeBool(QStringLiteral("Main"), QStringLiteral("On"), true);
    changed.writeInteger(QStringLiteral("Main"), QStringLiteral("Count"), -3);
    ASSERT_TRUE(changed.save().ok());
    // Keys are written in the order of the writes, with LF line ends, a true boolean as 1, and the
    // negative number as plain decimal.
    EXPECT_EQ(bytesOf(QStringLiteral("new.ini")), "[Main]\nOn=1\nCount=-3\n");
}

TEST_F(IniFileTest, LinesThatAreNotOursSurviveAWrite)
{
    // Holds a key before any section, ';' and '#' comments, a line without '=', the same key twice
    // in different case, a second [main] section, and a last line with no line end.
    IniFile ini = loaded("stray=before any section\n"
                         "; comment\n"
                         "[Main]\n"
                         "# hash comment\n"
                         "Colour = red\n"
                         "garbage line without equals\n"
                         "colour=blue\n"
                         "\n"
                         "[Unknown]\n"
                         "x=1\n"
                         "[main]\n"
                         "colour=green\n"
                         "extra=9\n"
                         "[Tail]\n"
                         "end=no final line end");

    // The first key and the first of two same-named sections are the ones that count.
    EXPECT_EQ(text(ini.readString(QStringLiteral("MAIN"), QStringLiteral("colour"))), "red");
    // extra lives only in the second [main], and reads never reach that section.
    EXPECT_FALSE(ini.value(QStringLiteral("main"), QStringLiteral("extra")).has_value());
    EXPECT_EQ(text(ini.readString(QStringLiteral("tail"), QStringLiteral("end"))), "no final line end");
    // Lines before the first header belong to no section, and an empty section name does not find
    // them.
    EXPECT_FALSE(ini.value(QString(), QStringLiteral("stray")).has_value());

    // Rewriting keeps the key exactly as it is spelled in the file, space before '=' included, but
    // replaces everything after '=' with the bare new value, giving "Colour =black".
    ini.writeString(QStringLiteral("MAIN"), QStringLiteral("COLOUR"), QStringLiteral("black"));
    // The new key follows the section's last key line, here the duplicate "colour=blue", which is
    // below the garbage line and above the blank line.
    ini.writeString(QStringLiteral("main"), QStringLiteral("Size"), QStringLiteral("3"));
    // The new section goes at the end: the last line first gets its missing line end, then a blank
    // line and the header come after it.
    ini.writeString(QStringLiteral("New"), QStringLiteral("a"), QStringLiteral("b"));
    const IniFile again = savedAndReloaded(ini);

    EXPECT_EQ(bytesOf(), "stray=before any section\n"
                         "; comment\n"
                         "[Main]\n"
                         "# hash comment\n"
                         "Colour =black\n"
                         "garbage line without equals\n"
                         "colour=blue\n"
                         "Size=3\n"
                         "\n"
                         "[Unknown]\n"
                         "x=1\n"
                         "[main]\n"
                         "colour=green\n"
                         "extra=9\n"
                         "[Tail]\n"
                         "end=no final line end\n"
                         "\n"
                         "[New]\n"
                         "a=b\n");
    // After the reload, the change is seen in the first [Main], not in the later [main] section.
    EXPECT_EQ(text(again.readString(QStringLiteral("main"), QStringLiteral("colour"))), "black");
    EXPECT_EQ(text(again.readString(QStringLiteral("tail"), QStringLiteral("end"))), "no final line end");
}

TEST_F(IniFileTest, WritingTheSameValueChangesNothing)
{
    // Padding around the key and the value is kept because writing a value that is already there
    // leaves the line alone, so the file's bytes do not change.
    const QByteArray original = "[s]\n  Key =  5  \n;c\nother=x\n";
    IniFile ini = loaded(original);
    ini.writeString(QStringLiteral("S"), QStringLiteral("key"), QStringLiteral("5"));
    // Writing the integer 5 counts as the same value as the stored text "5", so this makes no
    // change either.
    ini.writeInteger(QStringLiteral("s"), QStringLiteral("KEY"), 5);
    ini.writeString(QStringLiteral("s"), QStringLiteral("OTHER"), QStringLiteral("x"));
    ASSERT_TRUE(ini.save().ok());
    EXPECT_EQ(bytesOf(), original.toStdString());
}

TEST_F(IniFileTest, DuplicateKeysFirstOneIsReadWrittenAndDeleted)
{
    IniFile ini = loaded("[s]\nk=first\nK=second\n");
    // Only the first of two keys that differ just in case is listed.
    EXPECT_EQ(ini.keys(QStringLiteral("s")), QStringList({QStringLiteral("k")}));

    ini.writeString(QStringLiteral("s"), QStringLiteral("K"), QStringLiteral("new"));
    // The write changes only the first duplicate.
    EXPECT_EQ(text(ini.toText()), "[s]\nk=new\nK=second\n");

    ini.deleteKey(QStringLiteral("S"), QStringLiteral("k"));
    // Deleting removes only the first duplicate, so the second one can then be read.
    EXPECT_EQ(text(ini.toText()), "[s]\nK=second\n");
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("k"))), "second");

    // Deleting a key or a section that is not there changes nothing.
    ini.deleteKey(QStringLiteral("s"), QStringLiteral("absent"));
    ini.deleteKey(QStringLiteral("absent"), QStringLiteral("K"));
    EXPECT_EQ(text(ini.toText()), "[s]\nK=second\n");
}

TEST_F(IniFileTest, EraseSectionTakesEverythingUpToTheNextHeader)
{
    // Both [a] and [A] are removed, each from its header up to the next header, together with
    // their comments and blank lines; the comment above the first header stays.
    IniFile ini = loaded("; top\n[a]\nx=1\n;about a\n\n[b]\ny=2\n[A]\nz=3\n[c]\n");
    ini.eraseSection(QStringLiteral("A"));
    EXPECT_EQ(text(ini.toText()), "; top\n[b]\ny=2\n[c]\n");
    EXPECT_FALSE(ini.hasSection(QStringLiteral("a")));

    ini.eraseSection(QStringLiteral("missing"));
    EXPECT_EQ(text(ini.toText()), "; top\n[b]\ny=2\n[c]\n");
}

// Each case has a name for the test, the file's text before the write, and its text after the
// write.
struct Placement {
    const char* name;
    const char* before;
    const char* after;  // once a.y=2 is written
};

// Builds on IniFileTest so that each case can use the same load and byte helpers.
class IniPlacementTest : public IniFileTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(IniPlacementTest, NewKeyGoesWhereAPersonWouldPutIt)
{
    IniFile ini = loaded(GetParam().before);
    // "A" finds [a] whatever its case, so an existing [a] gets the key, while a file without one
    // gets a new [A] section.
    ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    ASSERT_TRUE(ini.save().ok());
    EXPECT_EQ(bytesOf(), GetParam().after);
}

// A new key follows its section's last key line, or its last non-blank line when it has no keys. A
// new section gets one blank line before it, reusing a blank line already at the end, or first
// ending an unterminated last line, and it gets none in an empty file.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniPlacementTest,
    ::testing::Values(Placement{"AfterLastKeyNotAfterComments", "[a]\nx=1\n;note\n\n[b]\n",
                                "[a]\nx=1\ny=2\n;note\n\n[b]\n"},
                      Placement{"KeylessSectionAfterItsText", "[a]\n;note\n\n[b]\n", "[a]\n;note\ny=2\n\n[b]\n"},
                      Placement{"BeforeTrailingBlanksAtEnd", "[a]\nx=1\n\n\n", "[a]\nx=1\ny=2\n\n\n"},
                      Placement{"GarbageAfterLastKeyStaysBelow", "[a]\nx=1\njunk\n", "[a]\nx=1\ny=2\njunk\n"},
                      Placement{"NewSectionInEmptyFile", "", "[A]\ny=2\n"},
                      Placement{"NewSectionAfterBlankLine", "[b]\nz=1\n", "[b]\nz=1\n\n[A]\ny=2\n"},
                      Placement{"NewSectionReusesTrailingBlank", "[b]\nz=1\n\n", "[b]\nz=1\n\n[A]\ny=2\n"},
                      Placement{"NewSectionAfterUnterminatedLine", "[b]\nz=1", "[b]\nz=1\n\n[A]\ny=2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, CrlfFilesStayCrlf)
{
    // The file uses CRLF, so every line written later also ends in CRLF, including the blank line
    // before the new section.
    IniFile ini = loaded("[s]\r\nk=1\r\n;c\r\n");
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("k"))), "1");
    ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("new"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("t"), QStringLiteral("u"), QStringLiteral("4"));
    ASSERT_TRUE(ini.save().ok());
    EXPECT_EQ(bytesOf(), "[s]\r\nk=2\r\nnew=3\r\n;c\r\n\r\n[t]\r\nu=4\r\n");
}

TEST_F(IniFileTest, LineBreaksInAValueCannotForgeLines)
{
    IniFile ini = loaded("[s]\n");
    // The value holds LF, CRLF and a fake header; after the reload there is still only [s] with
    // the one key k, so line breaks in a value never become lines of their own.
    ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\n[evil]\r\nx=1"));
    const IniFile again = savedAndReloaded(ini);
    EXPECT_EQ(again.sections(), QStringList({QStringLiteral("s")}));
    EXPECT_EQ(again.keys(QStringLiteral("s")), QStringList({QStringLiteral("k")}));
}

// Each case has a test name, the raw file bytes, and the value that [s] k is expected to decode
// to.
struct Encoding {
    const char* name;
    QByteArray bytes;
    QString value;  // of [s] k
};

class IniEncodingTest : public IniFileTest, public ::testing::WithParamInterface<Encoding> {};

TEST_P(IniEncodingTest, DecodesAndRewritesAsUtf8WithoutLosingAByte)
{
    // Whatever encoding the input used, the key has to read back as the expected value, and any
    // leading marks before the header must not become part of the section name.
    IniFile ini = loaded(GetParam().bytes);
    EXPECT_EQ(text(ini.readString(QStringLiteral("s"), QStringLiteral("k"))), text(GetParam().value));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("s")}));

    ini.writeString(QStringLiteral("s"), QStringLiteral("other"), QStringLiteral("1"));
    const IniFile again = savedAndReloaded(ini);
    // The saved bytes are the UTF-8 of the value with no leading mark, so every input is rewritten
    // as plain UTF-8.
    EXPECT_EQ(bytesOf(), "[s]\nk=" + GetParam().value.toStdString() + "\nother=1\n");
    EXPECT_EQ(text(again.readString(QStringLiteral("s"), QStringLiteral("k"))), text(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEncodingTest,
    ::testing::Values(
        Encoding{"Utf8", QByteArray("[s]\nk=Caf\xC3\xA9 \xE2\x82\xAC\n"), QStringLiteral(u"Caf\u00E9 \u20AC")},
        Encoding{"Latin1", QByteArray("[s]\nk=Caf\xE9\n"), QStringLiteral(u"Caf\u00E9")},
        Encoding{"Utf8Bom", QByteArray("\xEF\xBB\xBF[s]\nk=Caf\xC3\xA9\n"), QStringLiteral(u"Caf\u00E9")},
        Encoding{"TwoUtf8Boms", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=Caf\xC3\xA9\n"),
                 QStringLiteral(u"Caf\u00E9")},
        Encoding{"TruncatedUtf8AtEnd", QByteArray("[s]\nk=x\xC3"), QStringLiteral(u"x\u00C3")},
        // One stray byte is read as Latin-1 and the valid UTF-8 beside it stays as it is.
        Encoding{"Latin1AfterValidUtf8", QByteArray("[s]\nk=\xC3\xA9\xFF\n"), QStringLiteral(u"\u00E9\u00FF")}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case has the value text and the integer expected from it.
struct Number {
    const char* text;
    qint64 expected;  // kFallback when the text is not a number
};
// The fallback is a value that no case parses to, so getting it back means the text was not taken
// as a number.
constexpr qint64 kFallback = -424242;

class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<Number> {};

TEST_P(IniIntegerTest, ReadsDecimalAndDollarHex)
{
    const IniFile ini = loaded(QByteArray("[s]\nn=") + GetParam().text + '\n');
    EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QStringLiteral("n"), kFallback), GetParam().expected)
        << "text: '" << GetParam().text << "'";
    const bool isNumber = GetParam().expected != kFallback;
    // readBool follows readInteger: a number gives true when it is not zero, and other text gives
    // the fallback. Trying both fallbacks shows the fallback is passed back, not a fixed answer.
    EXPECT_EQ(ini.readBool(QStringLiteral("s"), QStringLiteral("n"), true), isNumber ? GetParam().expected != 0 : true);
    EXPECT_EQ(ini.readBool(QStringLiteral("s"), QStringLiteral("n"), false),
              isNumber ? GetParam().expected != 0 : false);
}

// Decimals may have a sign, padding and leading zeros, and '$' hex may be upper or lower case and
// negative. Hex is read as a 64-bit pattern, so $FFFFFFFFFFFFFFFF gives -1. Decimals past the
// qint64 range and hex values over 64 bits are refused, but leading zeros may make a hex text
// longer.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
                         ::testing::Values(Number{"42", 42}, Number{"  -7  ", -7}, Number{"+7", 7}, Number{"0", 0},
                                           Number{"00012", 12}, Number{"$FF", 255}, Number{"$ff", 255}, Number{"$0", 0},
                                           Number{"$80000000", 2147483648LL}, Number{"-$10", -16},
                                           Number{"$7FFFFFFFFFFFFFFF", 9223372036854775807LL},
                                           Number{"$FFFFFFFFFFFFFFFF", -1}, Number{"$000000000000000001", 1},
                                           Number{"9223372036854775807", 9223372036854775807LL},
                                           Number{"-9223372036854775808", std::numeric_limits<qint64>::min()},
                                           // not numbers
                                           Number{"", kFallback}, Number{"yes", kFallback}, Number{"12abc", kFallback},
                                           Number{"1 2", kFallback}, Number{"- 5", kFallback}, Number{"$", kFallback},
                                           Number{"$G1", kFallback}, Number{"0x10", kFallback},
                                           Number{"1.5", kFallback}, Number{"9223372036854775808", kFallback},
                                           Number{"$10000000000000000", kFallback}, Number{"--1", kFallback}));

TEST_F(IniFileTest, FailedSaveNamesTheFullPathAndLeavesNothingBehind)
{
    // The folder path does not exist, so save must fail.
    IniFile missingFolder(path(QStringLiteral("no/such/folder/settings.ini")));
    missingFolder.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    const auto status = missingFolder.save();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(text(status.message()),
              "Unable to write to " + text(path(QStringLiteral("no/such/folder/settings.ini"))));
    // Even the first level of the missing folder must not have been created.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));

    // The target is a folder: the write cannot land, and what the folder holds stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.ini")));
    // A file inside the folder shows below whether the failed save touched what the folder holds.
    put("keep me", QStringLiteral("taken.ini/inside.txt"));
    IniFile onFolder(path(QStringLiteral("taken.ini")));
    onFolder.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    const auto folderStatus = onFolder.save();
    ASSERT_FALSE(folderStatus.ok());
    EXPECT_EQ(text(folderStatus.message()), "Unable to write to " + text(path(QStringLiteral("taken.ini"))));
    EXPECT_EQ(bytesOf(QStringLiteral("taken.ini/inside.txt")), "keep me");
    // Nothing else is left next to the folder, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("taken.ini")}));
}

TEST_F(IniFileTest, ErrorsNameTheAbsolutePathOfARelativeName)
{
    // The message must say where, even when the program was handed a relative name.
    const QString before = QDir::currentPath();
    // The working directory is changed so the relative names resolve inside the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));

    // A folder cannot be read as a file, so this load fails.
    const auto unreadable = IniFile::load(QStringLiteral("folder.ini"));
    IniFile nowhere(QStringLiteral("missing/settings.ini"));
    const auto unwritable = nowhere.save();
    // The old directory is restored before any ASSERT could return early and leave it changed for
    // later tests.
    QDir::setCurrent(before);

    ASSERT_FALSE(unreadable.ok());
    // The expected message uses the absolute path inside the temporary folder, not the relative
    // name that was passed in.
    EXPECT_EQ(text(unreadable.message()), "Unable to read " + text(path(QStringLiteral("folder.ini"))));
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(text(unwritable.message()), "Unable to write to " + text(path(QStringLiteral("missing/settings.ini"))));
}

TEST_F(IniFileTest, SaveReplacesTheWholeOldFile)
{
    // The long value is removed, so if the old file were overwritten in place, part of its longer
    // old content would be left at the end.
    IniFile ini = loaded("[a]\nlong=a value that is much longer than what replaces it\n[b]\nx=1\n");
    ini.eraseSection(QStringLiteral("a"));
    ASSERT_TRUE(ini.save().ok());
    EXPECT_EQ(bytesOf(), "[b]\nx=1\n");
    // Only settings.ini is in the folder afterwards, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("settings.ini")}));
}

}  // namespace
