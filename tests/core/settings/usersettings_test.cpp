/*
 * Checks how UserSettings are read from and written to one user's section of an ini file.
 * ReadUserSettings reads the keys of the section named after the user in a fixed order, fills the
 * given UserSettings, and stops at the first value it cannot take with an error naming that key.
 * WriteUserSettings puts the fields back into that section of an in-memory IniFile and leaves
 * other sections, unknown keys and comments alone; saving is a separate IniFile::save. The fixture
 * writes exact file text into a test directory and loads it. Passwords go through the scramble
 * with the section name as key.
 */
#include "core/settings/usersettings.h"

#include "core/platform/inifile.h"
#include "support/environment.h"

#include <QMap>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The section most tests read and write; it is also the scramble key for the password stored under
// it.
const QString kAdmin = QStringLiteral("ADMIN");

// Fixture whose TestEnvironment gives each test a directory for the one ini file it works on.
class UserSettingsFile : public ::testing::Test {
protected:
    TestEnvironment env;
    QString path() const { return env.root() + QStringLiteral("myini.ini"); }

    // Replaces the file on disk and returns it freshly loaded, so the test sees what IniFile
    // parses from exactly these bytes.
    IniFile fileWith(const QByteArray& text) const
    {
        TestEnvironment::writeFile(path(), text);
        return load();
    }

    // A load failure is recorded as a test failure and yields an empty IniFile, so the test can go
    // on.
    IniFile load() const
    {
        Result<IniFile> ini = IniFile::load(path());
        EXPECT_TRUE(ini.ok()) << ini.message().toStdString();
        return ini.ok() ? std::move(ini).value() : IniFile();
    }

    // Through the disk, as the next start of the program sees it.
    IniFile savedAndReloaded(const IniFile& ini) const
    {
        const Status saved = ini.save();
        EXPECT_TRUE(saved.ok()) << saved.message().toStdString();
        return load();
    }

    // Collects a section into a sorted map so it can be compared whole, independent of the key
    // order in the file. A key without a value maps to an empty string.
    static QMap<QString, QString> section(const IniFile& ini, const QString& name)
    {
        QMap<QString, QString> out;
        for (const QString& key : ini.keys(name))
            out.insert(key, ini.value(name, key).value_or(QString()));
        return out;
    }
};

// Every key in the order it is read, with a value other than the default and how to tell that
// the value arrived in its field.
struct Key {
    const char* key;
    const char* text;
    // Tells whether the non-default text reached its field. Each check must fail on a default
    // UserSettings, since ReadingOrder expects unread keys to fail it.
    std::function<bool(const UserSettings&)> holds;
};

// Built once. The order must match the order in which ReadUserSettings reads, because ReadingOrder
// expects exactly the keys before a spoiled one to be filled.
const std::vector<Key>& keysInReadingOrder()
{
    using S = const UserSettings&;
    // Some entries show value rules. "$1A" for latest is hex, giving 26. "-1" for des.v counts as
    // true. "clRed" and "16711680" are a colour name and a decimal colour. recent3 lands at index
    // 1 because recent2 is absent and the list holds only the values found. auto=1 comes first, so
    // the password after it is decoded.
    static const std::vector<Key> keys = {
        {"auto", "1", [](S s) { return s.autoLogin; }},
        {"password", "#3#0#16", [](S s) { return s.password == QStringLiteral("BD]"); }},
        {"newbrowser", "0", [](S s) { return !s.newBrowser; }},
        {"field", "title", [](S s) { return s.field == QStringLiteral("title"); }},
        {"order", "asc", [](S s) { return s.order == QStringLiteral("asc"); }},
        {"last record", "1", [](S s) { return s.lastRecord; }},
        {"latest", "$1A", [](S s) { return s.latest == 26; }},
        {"grid", "2", [](S s) { return s.view.rowSpacing == 2; }},
        {"main.l", "11", [](S s) { return s.left == 11; }},
        {"main.t", "12", [](S s) { return s.top == 12; }},
        {"main.h", "13", [](S s) { return s.height == 13; }},
        {"main.w", "14", [](S s) { return s.width == 14; }},
        {"tool.c", "clRed", [](S s) { return s.view.panelColour == 0x000000FFu; }},
        {"label.c", "$123456", [](S s) { return s.view.barColour == 0x00123456u; }},
        {"grid.c", "CLINFOBK", [](S s) { return s.view.gridColour == 0x80000018u; }},
        {"level.n", "Tahoma", [](S s) { return s.view.ratingFont.name == QStringLiteral("Tahoma"); }},
        {"level.c", "clGreen", [](S s) { return s.view.ratingFont.colour == 0x00008000u; }},
        {"site.n", "Verdana", [](S s) { return s.view.titleFont.name == QStringLiteral("Verdana"); }},
        {"site.c", "16711680", [](S s) { return s.view.titleFont.colour == 0x00FF0000u; }},
        {"auto open site", "1", [](S s) { return s.autoOpenSite; }},
        {"mark.c", "clLime", [](S s) { return s.view.markColour == 0x0000FF00u; }},
        {"level.s", "8", [](S s) { return s.view.ratingFont.pointSize == 8; }},
        {"site.s", "9", [](S s) { return s.view.titleFont.pointSize == 9; }},
        {"rating.v", "0", [](S s) { return !s.view.ratingVisible; }},
        {"rating.w", "41", [](S s) { return s.view.ratingWidth == 41; }},
        {"title.w", "251", [](S s) { return s.view.titleWidth == 251; }},
        {"content.v", "1", [](S s) { return s.view.contentVisible; }},
        {"content.w", "201", [](S s) { return s.view.contentWidth == 201; }},
        {"des.v", "-1", [](S s) { return s.view.descriptionVisible; }},
        {"des.w", "202", [](S s) { return s.view.descriptionWidth == 202; }},
        {"subcategory.n", "Courier New", [](S s) { return s.view.barFont.name == QStringLiteral("Courier New"); }},
        {"subcategory.s", "12", [](S s) { return s.view.barFont.pointSize == 12; }},
        {"subcategory.l", "0", [](S s) { return !s.view.barItalic; }},
        {"active.n", "Times", [](S s) { return s.view.activeTabFont.name == QStringLiteral("Times"); }},
        {"active.c", "clAqua", [](S s) { return s.view.activeTabFont.colour == 0x00FFFF00u; }},
        {"active.s", "13", [](S s) { return s.view.activeTabFont.pointSize == 13; }},
        {"noactive.n", "Georgia", [](S s) { return s.view.inactiveTabFont.name == QStringLiteral("Georgia"); }},
        {"noactive.c", "clMaroon", [](S s) { return s.view.inactiveTabFont.colour == 0x00000080u; }},
        {"noactive.s", "14", [](S s) { return s.view.inactiveTabFont.pointSize == 14; }},
        {"subscribe.c", "clTeal", [](S s) { return s.view.subscribeColour == 0x00808000u; }},
        {"note", "1", [](S s) { return s.view.showNoteHint; }},
        {"b_width", "42", [](S s) { return s.view.trayTitleWidth == 42; }},
        {"b_number", "21", [](S s) { return s.view.trayEntries == 21; }},
        {"recent1", "first", [](S s) { return s.recent.value(0) == QStringLiteral("first"); }},
        {"recent3", "third", [](S s) { return s.recent.value(1) == QStringLiteral("third"); }},
    };
    return keys;
}

// A value that cannot be read in place of one key's, and the error it gives.
struct Spoiled {
    const char* key;  // nullptr: the file is good
    const char* text;
    // The start of the error text; the reader appends the key and section to it.
    const char* message;
};

void PrintTo(const Spoiled& s, std::ostream* out)
{
    *out << (s.key ? s.key : "none");
}

// Combines the file fixture with one Spoiled case per instance.
class ReadingOrder : public UserSettingsFile, public ::testing::WithParamInterface<Spoiled> {};

// Keys are written in reverse so that only the reading order, not the file's, decides.
TEST_P(ReadingOrder, ReadsUpToTheFirstMalformedValue)
{
    const Spoiled spoiled = GetParam();
    const auto& keys = keysInReadingOrder();
    // The [other] section holds a colour that would be an error, so the test also fails if a
    // section other than the user's is read.
    QByteArray text = "[other]\ntool.c=blue-ish\n[ADMIN]\n";
    // With no spoiled key, every key counts as lying before the error and all must be filled.
    qsizetype spoiledAt = qsizetype(keys.size());
    // Going from the last key to the first writes the file in reverse reading order.
    for (qsizetype i = qsizetype(keys.size()) - 1; i >= 0; --i) {
        const bool isSpoiled = spoiled.key && qstrcmp(keys[i].key, spoiled.key) == 0;
        if (isSpoiled)
            spoiledAt = i;
        text += QByteArray(keys[i].key) + '=' + (isSpoiled ? spoiled.text : keys[i].text) + '\n';
    }
    // Stops with a clear message when the spoiled key is not in the list, rather than failing
    // later for a puzzling reason.
    ASSERT_TRUE(!spoiled.key || spoiledAt < qsizetype(keys.size())) << "no key " << spoiled.key;

    UserSettings s;
    // Reads into a default UserSettings, so any field not reached still holds its default.
    const Status st = ReadUserSettings(fileWith(text), kAdmin, s);
    // The message names the key, so that the person finds the line to mend.
    if (spoiled.key)
        EXPECT_EQ(st.message(),
                  QString::fromLatin1(spoiled.message)
                      + QStringLiteral(" (the setting \"%1\" of [ADMIN])").arg(QLatin1StringView(spoiled.key)));
    else
        EXPECT_TRUE(st.ok()) << st.message().toStdString();
    // Every key before the spoiled one must hold its value, and every key from it on must still be
    // at its default. This shows that reading stops at the first error and keeps what it had
    // already assigned.
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i)
        EXPECT_EQ(keys[i].holds(s), i < spoiledAt)
            << keys[i].key << (i < spoiledAt ? " not read" : " read after the error");
}

// Each case spoils one value that gives an error: a '#' run too long in the password, an unknown,
// misspelt or empty colour text, or a '$' hex colour with nine digits, one more than 32 bits hold.
// Plain numbers do not appear here, because SingleKeys shows the reader keeps defaults for them
// instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadingOrder,
    ::testing::Values(Spoiled{nullptr, nullptr, nullptr},
                      Spoiled{"password", "#99999999999", "'99999999999' is not a valid integer value"},
                      Spoiled{"tool.c", "blue-ish", "'blue-ish' is not a valid integer value"},
                      Spoiled{"label.c", "$1000000000", "'$1000000000' is not a valid integer value"},
                      Spoiled{"grid.c", "", "'' is not a valid integer value"},
                      Spoiled{"level.c", "clBlu", "'clBlu' is not a valid integer value"},
                      Spoiled{"site.c", "blue-ish", "'blue-ish' is not a valid integer value"},
                      Spoiled{"mark.c", "blue-ish", "'blue-ish' is not a valid integer value"},
                      Spoiled{"active.c", "blue-ish", "'blue-ish' is not a valid integer value"},
                      Spoiled{"noactive.c", "blue-ish", "'blue-ish' is not a valid integer value"},
                      Spoiled{"subscribe.c", "blue-ish", "'blue-ish' is not a valid integer value"}));

// A missing file reads as having no section. A section for another user is not consulted even when
// it holds a bad colour. Both leave every field at its default.
TEST_F(UserSettingsFile, MissingFileAndSectionGiveTheDefaults)
{
    UserSettings s;
    ASSERT_TRUE(ReadUserSettings(load(), kAdmin, s).ok());
    EXPECT_EQ(s, UserSettings());

    // s is still default after the first read, so the second comparison still tests something.
    ASSERT_TRUE(ReadUserSettings(fileWith("[bob]\nlatest=9\ntool.c=blue-ish\n"), kAdmin, s).ok());
    EXPECT_EQ(s, UserSettings());
}

struct Quirk {
    const char* name;
    QByteArray lines;
    std::function<bool(const UserSettings&)> holds;
};

void PrintTo(const Quirk& q, std::ostream* out)
{
    *out << q.name;
}

// Reads one small section per case and applies the case's check.
class SingleKeys : public UserSettingsFile, public ::testing::WithParamInterface<Quirk> {};

TEST_P(SingleKeys, Read)
{
    UserSettings s;
    // A marker that a default UserSettings lacks, so a case can tell whether the password was
    // touched.
    s.password = QStringLiteral("old");
    ASSERT_TRUE(ReadUserSettings(fileWith("[ADMIN]\n" + GetParam().lines), kAdmin, s).ok());
    EXPECT_TRUE(GetParam().holds(s));
}

using S = const UserSettings&;
// Quirks the reader keeps. Without auto login the stored password is not read. Empty sort texts
// give mylevel and desc. Non-numeric or out-of-range numbers keep the field's value instead of
// failing. Any non-zero number, negative included, counts as true. Widths of hidden columns are
// not read. Italic is set only by exactly 1 and kept when the text is not a number. An empty font
// name is taken. Recent entries skip empty values, keep their order and stop after recent5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleKeys,
    ::testing::Values(
        Quirk{"PasswordIgnoredWithoutAutoLogin", "auto=0\npassword=#3#0#16\n",
              [](S s) { return !s.autoLogin && s.password == QStringLiteral("old"); }},
        Quirk{"EmptySortMeansUsual", "field=\norder=\n",
              [](S s) { return s.field == QStringLiteral("mylevel") && s.order == QStringLiteral("desc"); }},
        Quirk{"NonNumericKeepsDefaults", "latest=five\nnewbrowser=no\nmain.l=\nlast record=yes\n",
              [](S s) { return s.latest == 5 && s.newBrowser && s.left == 280 && !s.lastRecord; }},
        Quirk{"NumberBeyondIntKeepsDefault", "latest=99999999999\n", [](S s) { return s.latest == 5; }},
        Quirk{"NegativeNumbers", "main.l=-1200\nlast record=-1\n", [](S s) { return s.left == -1200 && s.lastRecord; }},
        Quirk{"HiddenColumnsKeepTheirWidths", "content.v=0\ncontent.w=300\ndes.v=0\ndes.w=301\n",
              [](S s) { return s.view.contentWidth == 200 && s.view.descriptionWidth == 200; }},
        Quirk{"ItalicOnlyForOne", "subcategory.l=2\n", [](S s) { return !s.view.barItalic; }},
        Quirk{"ItalicKeptWhenNotANumber", "subcategory.l=yes\n", [](S s) { return s.view.barItalic; }},
        Quirk{"EmptyFontNameAsIs", "level.n=\n", [](S s) { return s.view.ratingFont.name.isEmpty(); }},
        Quirk{"RecentSkipsEmptyAndStopsAtFive", "recent1=a\nrecent2=\nrecent3=c\nrecent5=e\nrecent6=f\n",
              [](S s) {
                  return s.recent == QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("e")};
              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading clears the list first; entries already in the struct are not merged with those from the
// file.
TEST_F(UserSettingsFile, ReadingReplacesTheRecentList)
{
    UserSettings s;
    s.recent = QStringList{QStringLiteral("stale")};
    ASSERT_TRUE(ReadUserSettings(fileWith("[ADMIN]\nrecent2=b\n"), kAdmin, s).ok());
    EXPECT_EQ(s.recent, QStringList{QStringLiteral("b")});
}

// Writing defaults into an empty file leaves out the password key while auto login is off,
// content.w and des.w while those columns are hidden, and every recentN key for an empty list.
// Colours appear either by name or as '$' with eight hex digits.
TEST_F(UserSettingsFile, DefaultsWrittenAsTheFileKeepsThem)
{
    IniFile ini(path());
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), UserSettings()).ok());
    const QMap<QString, QString> expected = {
        {QStringLiteral("auto"), QStringLiteral("0")},
        {QStringLiteral("newbrowser"), QStringLiteral("1")},
        {QStringLiteral("field"), QStringLiteral("mylevel")},
        {QStringLiteral("order"), QStringLiteral("desc")},
        {QStringLiteral("last record"), QStringLiteral("0")},
        {QStringLiteral("latest"), QStringLiteral("5")},
        {QStringLiteral("grid"), QStringLiteral("1")},
        {QStringLiteral("main.l"), QStringLiteral("280")},
        {QStringLiteral("main.t"), QStringLiteral("120")},
        {QStringLiteral("main.h"), QStringLiteral("390")},
        {QStringLiteral("main.w"), QStringLiteral("300")},
        {QStringLiteral("tool.c"), QStringLiteral("clScrollBar")},
        {QStringLiteral("label.c"), QStringLiteral("$00C0DCC0")},
        {QStringLiteral("grid.c"), QStringLiteral("clWindow")},
        {QStringLiteral("level.n"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("level.c"), QStringLiteral("clRed")},
        {QStringLiteral("site.n"), QStringLiteral("Arial")},
        {QStringLiteral("site.c"), QStringLiteral("clWindowText")},
        {QStringLiteral("auto open site"), QStringLiteral("0")},
        {QStringLiteral("mark.c"), QStringLiteral("clRed")},
        {QStringLiteral("level.s"), QStringLiteral("10")},
        {QStringLiteral("site.s"), QStringLiteral("11")},
        {QStringLiteral("rating.v"), QStringLiteral("1")},
        {QStringLiteral("rating.w"), QStringLiteral("40")},
        {QStringLiteral("title.w"), QStringLiteral("250")},
        {QStringLiteral("content.v"), QStringLiteral("0")},
        {QStringLiteral("des.v"), QStringLiteral("0")},
        {QStringLiteral("subcategory.n"), QStringLiteral("Arial")},
        {QStringLiteral("subcategory.s"), QStringLiteral("10")},
        {QStringLiteral("subcategory.l"), QStringLiteral("1")},
        {QStringLiteral("active.n"), QStringLiteral("Arial")},
        {QStringLiteral("active.c"), QStringLiteral("clYellow")},
        {QStringLiteral("active.s"), QStringLiteral("11")},
        {QStringLiteral("noactive.n"), QStringLiteral("Arial")},
        {QStringLiteral("noactive.c"), QStringLiteral("clNavy")},
        {QStringLiteral("noactive.s"), QStringLiteral("11")},
        {QStringLiteral("subscribe.c"), QStringLiteral("$0080FFFF")},
        {QStringLiteral("note"), QStringLiteral("0")},
        {QStringLiteral("b_width"), QStringLiteral("40")},
        {QStringLiteral("b_number"), QStringLiteral("20")},
    };
    // On failure the whole file text is printed next to the comparison.
    EXPECT_EQ(section(ini, QStringLiteral("anna")), expected) << ini.toText().toStdString();
}

// Sets every field away from its default. Both hidden columns are made visible so their widths are
// written, five recent entries are given so none is dropped, and the password and one entry
// contain non-ASCII text.
UserSettings everythingChanged()
{
    UserSettings s;
    s.autoLogin = true;
    s.password = QStringLiteral("p\u00E4sswort\u20AC");
    s.newBrowser = false;
    s.field = QStringLiteral("title");
    s.order = QStringLiteral("asc");
    s.lastRecord = true;
    s.latest = 9;
    s.left = -20;
    s.top = 30;
    s.height = 500;
    s.width = 640;
    s.autoOpenSite = true;
    ViewSettings& v = s.view;
    v.rowSpacing = 0;
    v.panelColour = 0x8000000Fu;
    v.barColour = 0x00123456u;
    v.gridColour = 0x00FFFFFFu;
    v.ratingFont = {QStringLiteral("Tahoma"), 0x00008000u, 8};
    v.titleFont = {QStringLiteral("Verdana"), 0xFFFFFFFFu, 9};
    v.markColour = 0x0000FF00u;
    v.subscribeColour = 0x80000018u;
    v.ratingVisible = false;
    v.ratingWidth = 41;
    v.titleWidth = 251;
    v.contentVisible = true;
    v.contentWidth = 201;
    v.descriptionVisible = true;
    v.descriptionWidth = 202;
    v.barFont = {QStringLiteral("Courier New"), colour::WindowText, 12};
    v.barItalic = false;
    v.activeTabFont = {QStringLiteral("Times"), 0x00FFFF00u, 13};
    v.inactiveTabFont = {QStringLiteral("Georgia"), 0x00000080u, 14};
    v.showNoteHint = true;
    v.trayTitleWidth = 42;
    v.trayEntries = 21;
    s.recent = QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                           QStringLiteral("four"), QStringLiteral("f\u00FCnf")};
    return s;
}

TEST_F(UserSettingsFile, WrittenSettingsReadBackEqual)
{
    const QString user = QStringLiteral("J\u00FCrgen");
    // Both a fully changed and a default UserSettings must survive write, save, reload and read
    // unchanged. The default case checks that keys left out read back as defaults.
    for (const UserSettings& written : {everythingChanged(), UserSettings()}) {
        // A new IniFile object for each round, so nothing from the first round remains in memory.
        IniFile ini(path());
        ASSERT_TRUE(WriteUserSettings(ini, user, written).ok());
        const IniFile again = savedAndReloaded(ini);
        UserSettings read;
        ASSERT_TRUE(ReadUserSettings(again, user, read).ok());
        EXPECT_EQ(read, written) << again.toText().toStdString();
    }
}

// The stored value is "BD]" scrambled with "ADMIN", the same form the scramble tests work out byte
// by byte.
TEST_F(UserSettingsFile, PasswordIsStoredScrambledWithTheSectionName)
{
    IniFile ini(path());
    UserSettings s;
    s.autoLogin = true;
    s.password = QStringLiteral("BD]");
    ASSERT_TRUE(WriteUserSettings(ini, kAdmin, s).ok());
    EXPECT_EQ(ini.value(kAdmin, QStringLiteral("password")), QStringLiteral("#3#0#16"));

    // With auto login on, an empty password is written as an empty value, not left out.
    s.password.clear();
    ASSERT_TRUE(WriteUserSettings(ini, kAdmin, s).ok());
    EXPECT_EQ(ini.value(kAdmin, QStringLiteral("password")), QString());
}

// With auto login off, writing sets auto to 0 but leaves the old scrambled password in the file.
// Reading then ignores it, so the password comes back empty rather than "new" or the old one.
TEST_F(UserSettingsFile, AutoLoginOffLeavesTheStoredPasswordAndReadingIgnoresIt)
{
    IniFile ini = fileWith("[anna]\nauto=1\npassword=#17#15\n");
    UserSettings s;
    s.password = QStringLiteral("new");
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    const IniFile again = savedAndReloaded(ini);
    EXPECT_EQ(again.value(QStringLiteral("anna"), QStringLiteral("auto")), QStringLiteral("0"));
    EXPECT_EQ(again.value(QStringLiteral("anna"), QStringLiteral("password")), QStringLiteral("#17#15"));

    UserSettings read;
    ASSERT_TRUE(ReadUserSettings(again, QStringLiteral("anna"), read).ok());
    EXPECT_FALSE(read.autoLogin);
    EXPECT_EQ(read.password, QString());
}

TEST_F(UserSettingsFile, HiddenColumnWidthsAreNotWritten)
{
    // The file already has widths under both column keys, while both columns are hidden in s.
    IniFile ini = fileWith("[anna]\ncontent.w=321\ndes.w=322\n");
    UserSettings s;
    s.view.contentWidth = 999;
    s.view.descriptionWidth = 998;
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    EXPECT_EQ(ini.value(QStringLiteral("anna"), QStringLiteral("content.w")), QStringLiteral("321"));
    EXPECT_EQ(ini.value(QStringLiteral("anna"), QStringLiteral("des.w")), QStringLiteral("322"));

    // Only content becomes visible, so only content.w is rewritten while des.w keeps the file's
    // value.
    s.view.contentVisible = true;
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    EXPECT_EQ(ini.value(QStringLiteral("anna"), QStringLiteral("content.w")), QStringLiteral("999"));
    EXPECT_EQ(ini.value(QStringLiteral("anna"), QStringLiteral("des.w")), QStringLiteral("322"));
}

// Writing two entries overwrites only recent1 and recent2. recent3 to recent5 from the file
// remain, so reading yields five entries that mix new and old.
TEST_F(UserSettingsFile, ShorterRecentListLeavesLaterKeys)
{
    IniFile ini = fileWith("[anna]\nrecent1=a\nrecent2=b\nrecent3=c\nrecent4=d\nrecent5=e\n");
    UserSettings s;
    s.recent = QStringList{QStringLiteral("x"), QStringLiteral("y")};
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    UserSettings read;
    ASSERT_TRUE(ReadUserSettings(savedAndReloaded(ini), QStringLiteral("anna"), read).ok());
    EXPECT_EQ(read.recent, (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("c"),
                                        QStringLiteral("d"), QStringLiteral("e")}));

    // Only five are kept.
    s.recent = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    // Of six entries only the first five are written, so recent6 does not appear.
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    EXPECT_EQ(ini.value(QStringLiteral("anna"), QStringLiteral("recent5")), QStringLiteral("5"));
    EXPECT_FALSE(ini.value(QStringLiteral("anna"), QStringLiteral("recent6")));
}

// Writing one user's section keeps the other sections, keys the writer does not know, comments and
// the order of sections.
TEST_F(UserSettingsFile, ForeignKeysSectionsAndCommentsSurvive)
{
    IniFile ini = fileWith("[common]\nlast user=anna\n\n[anna]\n; kept by hand\ncustom=42\nLATEST=1\n\n"
                           "[bob]\nlatest=7\npassword=#1\n");
    UserSettings s;
    s.latest = 3;
    ASSERT_TRUE(WriteUserSettings(ini, QStringLiteral("anna"), s).ok());
    const IniFile again = savedAndReloaded(ini);
    EXPECT_EQ(again.value(QStringLiteral("common"), QStringLiteral("last user")), QStringLiteral("anna"));
    EXPECT_EQ(again.value(QStringLiteral("anna"), QStringLiteral("custom")), QStringLiteral("42"));
    EXPECT_EQ(again.value(QStringLiteral("anna"), QStringLiteral("latest")), QStringLiteral("3"));
    EXPECT_EQ(again.value(QStringLiteral("bob"), QStringLiteral("latest")), QStringLiteral("7"));
    EXPECT_EQ(again.value(QStringLiteral("bob"), QStringLiteral("password")), QStringLiteral("#1"));
    EXPECT_TRUE(again.toText().contains(QStringLiteral("; kept by hand\n")));
    EXPECT_EQ(again.sections(), (QStringList{QStringLiteral("common"), QStringLiteral("anna"), QStringLiteral("bob")}));
}

// Passwords shaped like stored forms, including a '#' run too long for a number and a lone '#',
// must be written and read back through the same in-memory IniFile without an error.
TEST_F(UserSettingsFile, AnyPasswordIsStoredAndReadsBack)
{
    // Once a password like this could not be stored, and every exit and user switch failed on it.
    for (const QString& password : {QStringLiteral("#99999999999"), QStringLiteral("#65"), QStringLiteral("#")}) {
        IniFile ini = fileWith("[anna]\nlatest=7\n");
        UserSettings s;
        s.autoLogin = true;
        s.password = password;
        const Status written = WriteUserSettings(ini, QStringLiteral("anna"), s);
        ASSERT_TRUE(written.ok()) << written.message().toStdString();
        UserSettings back;
        const Status read = ReadUserSettings(ini, QStringLiteral("anna"), back);
        ASSERT_TRUE(read.ok()) << read.message().toStdString();
        EXPECT_EQ(back.password, password);
    }
}

}  // namespace
