/*
 * Supplies a case-folding replacement for SQLite's `like` and an "alphabetical" collation, both
 * registered on a connection by RegisterTextFunctions. FoldingLikeMatch chooses a path by content:
 * text where every byte is ASCII gets a direct substring search for plain "%literal%" patterns, or
 * otherwise the wildcard matcher with ASCII lowering. Any other text is decoded and case-folded
 * through Qt first and then matched unchanged. The collation compares all-ASCII pairs bytewise
 * without conversion and sends the rest to CompareAlphabetically, which sorts by an accent- and
 * case-free key and then by exact code points.
 */
#include "core/store/textfunctions.h"

#include <QList>
#include <QString>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace varnelo {
namespace {

// Any byte of 0x80 or above belongs to a multi-byte UTF-8 sequence, so a true result means each
// byte is one code point; an empty run counts as ASCII.
bool isAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

inline char32_t lowerAscii(char32_t c)
{
    // Only A–Z move, by 32, onto a–z; every other value, non-ASCII included, passes through
    // unchanged.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Classic wildcard matching with one backtrack point for '%', over folded code points.
template <class Fold>
bool matchUnits(const char32_t* p, size_t pn, const char32_t* t, size_t tn, char32_t escape, Fold fold)
{
    // starP is the pattern index just after the last '%' seen and starT the text index that '%' is
    // currently taken to absorb up to. On a mismatch the '%' swallows one more text unit and
    // matching resumes. For "a%c" against "abbc", 'c' fails at text 1 and 2, then matches at 3.
    size_t pi = 0, ti = 0;
    size_t starP = std::u32string::npos, starT = 0;
    while (ti < tn) {
        if (pi < pn) {
            char32_t pc = p[pi];
            if (pc == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            }
            bool literal = false;
            // An escape as the very last pattern unit has nothing to protect, so it is compared as
            // an ordinary character.
            if (escape && pc == escape && pi + 1 < pn) {
                pc = p[++pi];
                literal = true;
            }
            if ((!literal && pc == U'_') || fold(pc) == fold(t[ti])) {
                ++pi;
                ++ti;
                continue;
            }
            if (literal)
                --pi;  // step back to the escape so a retry starts at the same place
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    // Text is used up; only trailing '%' can still match the empty rest.
    while (pi < pn && p[pi] == U'%')
        ++pi;
    return pi == pn;
}

std::u32string asciiUnits(const char* s, int n)
{
    // Each byte is widened to one unit, which is correct only because the caller has checked that
    // every byte is ASCII.
    std::u32string out(static_cast<size_t>(n), U'\0');
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<unsigned char>(s[i]);
    return out;
}

std::u32string foldedUnits(const char* s, int n)
{
    // Folding happens once on the whole string before matching, so the matcher's fold can be the
    // identity and the folded length may differ from the byte length.
    const QList<uint> ucs = QString::fromUtf8(s, n).toCaseFolded().toUcs4();
    return std::u32string(ucs.begin(), ucs.end());
}

// '%literal%' with no other wildcard is by far the commonest pattern: search it directly.
bool asciiContains(const char* pattern, int pn, const char* text, int tn)
{
    // Strips the leading and trailing '%'; for "%ab%" the needle is "ab" with nn 2, and "%%" gives
    // nn 0, which matches any text.
    const char* needle = pattern + 1;
    const int nn = pn - 2;
    if (nn == 0)
        return true;
    const char first = static_cast<char>(lowerAscii(static_cast<unsigned char>(needle[0])));
    for (int i = 0; i + nn <= tn; ++i) {
        if (static_cast<char>(lowerAscii(static_cast<unsigned char>(text[i]))) != first)
            continue;
        int k = 1;
        while (k < nn
               && lowerAscii(static_cast<unsigned char>(text[i + k]))
                      == lowerAscii(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == nn)
            return true;
    }
    return false;
}

bool plainContainsPattern(const char* p, int n, char32_t escape)
{
    // A single "%" is rejected here because it has no closing '%' distinct from the opening one.
    if (n < 2 || p[0] != '%' || p[n - 1] != '%')
        return false;
    for (int i = 1; i < n - 1; ++i)
        if (p[i] == '%' || p[i] == '_' || (escape && static_cast<char32_t>(static_cast<unsigned char>(p[i])) == escape))
            return false;
    return true;
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls like(pattern, text) for "text LIKE pattern". Text is read before bytes, so the
    // count is the UTF-8 length; a NULL on either side gives a NULL result.
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        // The escape must decode to exactly one code point; an empty or NULL escape is reported as
        // an error rather than ignored.
        const QList<uint> units = QString::fromUtf8(e ? e : "").toUcs4();
        if (units.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = units.first();
    }
    sqlite3_result_int(ctx, FoldingLikeMatch(pattern, pn, text, tn, escape) ? 1 : 0);
}

// --- the alphabetical order ---------------------------------------------------------------------

int Sign(long long difference)
{
    // Reduces memcmp's arbitrary magnitude to -1, 0 or 1.
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Plain letters compare case-blind; the exact bytes break the tie. For ASCII text this is the
// same order the general path gives, only without converting anything.
int CompareAscii(const char* a, int an, const char* b, int bn)
{
    // Folded letters decide first, then length, and only equal-length, fold-equal names reach
    // memcmp. "Abc" against "abc" ties on letters and length, and 'A' (0x41) before 'a' (0x61)
    // gives -1.
    const int common = std::min(an, bn);
    for (int i = 0; i < common; ++i) {
        const char32_t x = lowerAscii(static_cast<unsigned char>(a[i]));
        const char32_t y = lowerAscii(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (an != bn)
        return an < bn ? -1 : 1;
    return Sign(std::memcmp(a, b, static_cast<size_t>(an)));
}

// The letters a name sorts by: accents taken off (decomposed, combining marks dropped) and
// case folded.
QList<uint> AlphabeticalKey(QStringView text)
{
    // NFD splits "É" into 'E' plus a combining accent; dropping the non-spacing mark and folding
    // leaves "ecoles" for "Écoles".
    QString bare = text.toString().normalized(QString::NormalizationForm_D);
    bare.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return bare.toCaseFolded().toUcs4();
}

// Code point by code point, as UTF-8 bytes compare.
int CompareCodePoints(const QList<uint>& a, const QList<uint>& b)
{
    // A name that is a prefix of the other sorts first; equal lists give 0.
    const auto [x, y] = std::mismatch(a.cbegin(), a.cend(), b.cbegin(), b.cend());
    if (x == a.cend())
        return y == b.cend() ? 0 : -1;
    if (y == b.cend())
        return 1;
    return *x < *y ? -1 : 1;
}

int alphabeticalCollation(void*, int an, const void* a, int bn, const void* b)
{
    const auto* x = static_cast<const char*>(a);
    const auto* y = static_cast<const char*>(b);
    // The ASCII path must agree with CompareAlphabetically so that rows sort the same whichever
    // path a pair takes.
    if (isAscii(x, an) && isAscii(y, bn))
        return CompareAscii(x, an, y, bn);
    return CompareAlphabetically(QString::fromUtf8(x, an), QString::fromUtf8(y, bn));
}

}  // namespace

int CompareAlphabetically(QStringView a, QStringView b)
{
    // Only names equal by key fall back to their exact code points, so distinct names never tie.
    const int byKey = CompareCodePoints(AlphabeticalKey(a), AlphabeticalKey(b));
    return byKey != 0 ? byKey : CompareCodePoints(a.toUcs4(), b.toUcs4());
}

bool FoldingLikeMatch(const char* pattern, int patternLength, const char* text, int textLength, char32_t escape)
{
    // The fast paths apply only when both sides are all ASCII; a single non-ASCII byte on either
    // side sends both through Qt folding.
    if (isAscii(pattern, patternLength) && isAscii(text, textLength)) {
        if (plainContainsPattern(pattern, patternLength, escape))
            return asciiContains(pattern, patternLength, text, textLength);
        const std::u32string p = asciiUnits(pattern, patternLength), t = asciiUnits(text, textLength);
        return matchUnits(p.data(), p.size(), t.data(), t.size(), escape, lowerAscii);
    }
    const std::u32string p = foldedUnits(pattern, patternLength), t = foldedUnits(text, textLength);
    return matchUnits(p.data(), p.size(), t.data(), t.size(), escape, [](char32_t c) { return c; });
}

int RegisterFoldingLike(sqlite3* handle)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Both arities replace SQLite's built-in like; the three-argument form serves "LIKE ...
    // ESCAPE" and is registered only if the first succeeded.
    int rc = sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    return rc;
}

int RegisterTextFunctions(sqlite3* handle)
{
    // The collation is registered only after like succeeded, so the first failing SQLite code is
    // returned.
    const int rc = RegisterFoldingLike(handle);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_collation_v2(handle, kAlphabeticalCollation, SQLITE_UTF8, nullptr, alphabeticalCollation,
                                       nullptr);
}

}  // namespace varnelo
