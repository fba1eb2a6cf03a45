/*
 * Checks the password scrambling and the number form it is stored in. ScrambleText with true XORs
 * each UTF-8 byte of the text with the matching byte of the user name, repeating the name under a
 * longer text, and writes each result byte as '#' followed by its decimal value. With false it
 * turns such a form back into bytes and XORs them again. DecodeNumberForm is tested on its own for
 * how digit runs become bytes and when a run is too long. The helpers store and readBack wrap
 * ScrambleText so that each test compares plain strings.
 */
#include "core/settings/scramble.h"

#include "support/environment.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace varnelo;

namespace {

// Wraps the storing direction. A failed Result is recorded as a test failure and turned into
// "<error>", so the caller's comparison still runs and fails visibly instead of dereferencing an
// error.
QString store(const QString& password, const QString& user)
{
    const Result<QString> s = ScrambleText(password, user, true);
    EXPECT_TRUE(s.ok()) << s.message().toStdString();
    return s.ok() ? *s : QStringLiteral("<error>");
}

// The reading direction, where a stored form beginning with '#' is decoded before the XOR.
QString readBack(const QString& stored, const QString& user)
{
    const Result<QString> s = ScrambleText(stored, user, false);
    EXPECT_TRUE(s.ok()) << s.message().toStdString();
    return s.ok() ? *s : QStringLiteral("<error>");
}

// One decoding case: the text given to DecodeNumberForm and the bytes expected from it.
struct Decoding {
    QByteArray text;
    QByteArray bytes;
};

// Lets gtest show a case by its input text in failure output instead of dumping raw bytes.
void PrintTo(const Decoding& d, std::ostream* out)
{
    *out << '"' << d.text.toStdString() << '"';
}

class NumberForm : public ::testing::TestWithParam<Decoding> {};

TEST_P(NumberForm, Decodes)
{
    const Result<QByteArray> decoded = DecodeNumberForm(GetParam().text);
    ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
    // Both sides are compared as spaced hex, so zero bytes and bytes above 0x7F stay readable when
    // they differ.
    EXPECT_EQ(decoded->toHex(' ').toStdString(), GetParam().bytes.toHex(' ').toStdString());
}

// The expectations show that a digit run becomes one byte from its low eight bits (256 gives 0x00,
// 257 gives 0x01, 511 gives 0xFF) and that leading zeros are harmless. Any non-digit, '#' or not,
// only separates runs, and empty input or a lone '#' gives no bytes.
INSTANTIATE_TEST_SUITE_P(Texts, NumberForm,
                         ::testing::Values(Decoding{"#65#66", "AB"}, Decoding{"#3#0#16", QByteArray("\x03\x00\x10", 3)},
                                           Decoding{"x65y66", "AB"}, Decoding{"65", "A"}, Decoding{"", ""},
                                           Decoding{"#", ""},
                                           Decoding{"##65##", "A"},  // separators in a row give nothing
                                           Decoding{"#256#257#511", QByteArray("\x00\x01\xFF", 3)},
                                           Decoding{"#0007", "\x07"}, Decoding{"#00000000000000000065", "A"},
                                           Decoding{"#2147483647", "\xFF"},  // the largest run that is accepted
                                           Decoding{"#65\xC3\xA9"
                                                    "66",
                                                    "AB"}));  // both bytes of 'é' only separate

// A run too large for a 32-bit signed int fails the whole decoding, even after good runs. The
// message quotes the run exactly as written, leading zeros included. A bare run without any '#' is
// checked the same way.
TEST(NumberForm, OverlongRunNamesItsDigits)
{
    struct Case {
        QByteArray text;
        QString message;
    };
    for (const Case& c :
         {Case{"#99999999999", QStringLiteral("'99999999999' is not a valid integer value")},
          Case{"#65#2147483648#66", QStringLiteral("'2147483648' is not a valid integer value")},
          Case{"#0002147483648", QStringLiteral("'0002147483648' is not a valid integer value")},
          Case{"12345678901234567890123", QStringLiteral("'12345678901234567890123' is not a valid integer value")}}) {
        const Result<QByteArray> decoded = DecodeNumberForm(c.text);
        ASSERT_FALSE(decoded.ok()) << c.text.toStdString();
        EXPECT_EQ(decoded.message(), c.message);
    }
}

// Worked XORs with the user name as key, with one "#n" in the stored form per password byte.
TEST(Scramble, KnownStoredForms)
{
    // 'B'^'A' = 3, 'D'^'D' = 0, ']'^'M' = 16
    EXPECT_EQ(store(QStringLiteral("BD]"), QStringLiteral("ADMIN")), QStringLiteral("#3#0#16"));
    EXPECT_EQ(readBack(QStringLiteral("#3#0#16"), QStringLiteral("ADMIN")), QStringLiteral("BD]"));
    // A character equal to the name's gives 0.
    EXPECT_EQ(store(QStringLiteral("x"), QStringLiteral("x")), QStringLiteral("#0"));
    EXPECT_EQ(readBack(QStringLiteral("#0"), QStringLiteral("x")), QStringLiteral("x"));
    // The name repeats under a longer password: 'a'^'a', 'b'^'b', 'c'^'a'.
    EXPECT_EQ(store(QStringLiteral("abc"), QStringLiteral("ab")), QStringLiteral("#0#0#2"));
    EXPECT_EQ(store(QString(), QStringLiteral("anna")), QString());
    EXPECT_EQ(readBack(QString(), QStringLiteral("anna")), QString());
    // Without a key nothing is mixed in.
    EXPECT_EQ(store(QStringLiteral("ab"), QString()), QStringLiteral("#97#98"));
    // A stored value without '#' is taken as the bytes themselves.
    EXPECT_EQ(readBack(QStringLiteral("\x03"), QStringLiteral("A")), QStringLiteral("B"));
}

// A password and user name given as UTF-8 bytes, so the non-ASCII cases can be written with
// escapes in the source.
struct Login {
    const char* password;  // UTF-8
    const char* user;
};

void PrintTo(const Login& l, std::ostream* out)
{
    *out << l.password << " / " << l.user;
}

class RoundTrip : public ::testing::TestWithParam<Login> {};

// For each login the stored form must consist only of '#' runs from 0 to 999 without leading
// zeros, have exactly one run per UTF-8 byte of the password, and read back to the same password
// under the same user.
TEST_P(RoundTrip, StoredFormReadsBack)
{
    const QString password = QString::fromUtf8(GetParam().password);
    const QString user = QString::fromUtf8(GetParam().user);
    const QString stored = store(password, user);
    // Static, so the pattern is compiled once for all instances.
    static const QRegularExpression numberForm(QStringLiteral("^(#(0|[1-9][0-9]{0,2}))*$"));
    EXPECT_TRUE(numberForm.match(stored).hasMatch()) << stored.toStdString();
    EXPECT_EQ(stored.count(u'#'), password.toUtf8().size());
    EXPECT_EQ(readBack(stored, user), password);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, RoundTrip,
    ::testing::Values(Login{"secret", "bob"},      // longer than the name
                      Login{"a", "longusername"},  // shorter than the name
                      Login{"ADMIN", "ADMIN"},     // every byte 0
                      Login{"", "anna"},
                      Login{"p\xC3\xA4sswort\xE2\x82\xAC", "J\xC3\xBCrgen"},          // "pässwort€" / "Jürgen"
                      Login{"\xE5\xAF\x86\xE7\xA0\x81", "\xE7\x94\xA8\xE6\x88\xB7"},  // CJK both sides
                      Login{"with space=and;semicolon", "x y"}));

// A password that itself looks like a stored form must still be scrambled into runs, because
// reading always decodes a value that starts with '#'. The second check uses digits that would be
// an error if they were taken as a stored form.
TEST(Scramble, PasswordStartingWithHashReadsBackTheSame)
{
    // Its bytes are stored as typed: '#' ^ 'b', '6' ^ 'o', '5' ^ 'b'.
    const QString stored = store(QStringLiteral("#65"), QStringLiteral("bob"));
    EXPECT_EQ(stored, QStringLiteral("#65#89#87"));
    EXPECT_EQ(readBack(stored, QStringLiteral("bob")), QStringLiteral("#65"));
    // Digits too many for a number are only characters of a password.
    EXPECT_EQ(readBack(store(QStringLiteral("#99999999999"), QStringLiteral("bob")), QStringLiteral("bob")),
              QStringLiteral("#99999999999"));
}

// The key is the user name, so the same password is stored differently per user, and another
// user's name does not read it back.
TEST(Scramble, DifferentUsersStoreTheSamePasswordDifferently)
{
    const QString anna = store(QStringLiteral("secret"), QStringLiteral("anna"));
    const QString bob = store(QStringLiteral("secret"), QStringLiteral("bob"));
    EXPECT_NE(anna, bob);
    EXPECT_NE(readBack(anna, QStringLiteral("bob")), QStringLiteral("secret"));
}

// Reading fails with DecodeNumberForm's message when a '#' run is too large. A value with no '#'
// is taken as raw bytes and is not parsed, so the same digits pass.
TEST(Scramble, OverlongDigitsInAStoredValueAreAnError)
{
    const Result<QString> s = ScrambleText(QStringLiteral("#99999999999"), QStringLiteral("bob"), false);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), QStringLiteral("'99999999999' is not a valid integer value"));
    // Digits only count after a leading '#'.
    EXPECT_TRUE(ScrambleText(QStringLiteral("99999999999"), QStringLiteral("bob"), false).ok());
}

}  // namespace
