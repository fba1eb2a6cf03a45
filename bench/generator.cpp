/*
 * Builds SQLite bookmark databases filled with reproducible pseudo-random rows and keeps them for
 * the rest of the run. Draw wraps a fixed-seed mt19937 and makes its own integer, probability and
 * Zipf-weighted word draws, so the rows depend only on the engine's standard sequence. Fill writes
 * into a schema that CreateDatabase has already made, inserting through one prepared statement in
 * one transaction, then analyzes and checkpoints the file. GeneratedDatabase caches one temporary
 * folder per row count in a static map. Every failure prints to stderr and exits the process.
 */
#include "generator.h"

#include "core/store/connection.h"

#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace varnelo::bench {
namespace {

// No word is part of another, so a keyword hit means that very word.
constexpr std::array kVocabulary = {
    "guide",   "news",     "review",   "linux",   "python",   "recipe",  "garden",   "music",    "travel",  "photo",
    "video",   "design",   "history",  "science", "market",   "coffee",  "mountain", "river",    "forum",   "manual",
    "kernel",  "cloud",    "guitar",   "piano",   "bicycle",  "camera",  "weather",  "football", "chess",   "poetry",
    "theatre", "museum",   "library",  "harbor",  "island",   "desert",  "forest",   "castle",   "bridge",  "tutorial",
    "podcast", "festival", "vintage",  "organic", "quantum",  "galaxy",  "planet",   "volcano",  "glacier", "ocean",
    "tiger",   "falcon",   "dolphin",  "maple",   "cedar",    "willow",  "tulip",    "orchid",   "lantern", "compass",
    "anchor",  "velvet",   "marble",   "copper",  "silver",   "crystal", "amber",    "scarlet",  "indigo",  "violet",
    "saffron", "ginger",   "pepper",   "lemon",   "mango",    "cherry",  "walnut",   "almond",   "biscuit", "noodle",
    "pretzel", "waffle",   "yogurt",   "cheddar", "espresso", "teapot",  "kettle",   "skillet",  "blender", "toaster",
    "sofa",    "carpet",   "window",   "ladder",  "hammer",   "wrench",  "chisel",   "sawmill",  "tractor", "harvest",
    "barley",  "wheat",    "clover",   "meadow",  "prairie",  "canyon",  "lagoon",   "fjord",    "tundra",  "savanna",
    "jungle",  "monsoon",  "blizzard", "thunder", "rainbow",  "sunset",
};

// The position of a name is its category index, as CategoryName returns it; the static_assert ties
// the count to kCategories.
constexpr std::array kCategoryNames = {
    "Programming", "News",      "Shopping", "Cooking", "Travel",    "Music",         "Movies",
    "Sports",      "Science",   "Finance",  "Health",  "Gardening", "Photography",   "Books",
    "Games",       "Education", "Work",     "Home",    "Cars",      "Miscellaneous",
};
static_assert(kCategoryNames.size() == kCategories);

constexpr std::array kSubcategoryNames = {
    "General", "Reference", "Tools", "Blogs", "Forums", "Shops", "Videos", "Archive", "Reading list", "Favourites",
};
static_assert(kSubcategoryNames.size() == kSubcategories);

// std::mt19937's sequence is fixed by the standard; the distributions are not, so the
// draws are made here.
class Draw {
public:
    // zipf_ holds running sums of 1/(rank+1), so it starts 1, 1.5, 1.833…, and word() picks rank r
    // with weight 1/(r+1).
    explicit Draw(std::uint32_t seed) : engine_(seed)
    {
        double sum = 0;
        for (size_t rank = 0; rank < kVocabulary.size(); ++rank)
            zipf_.push_back(sum += 1.0 / static_cast<double>(rank + 1));
    }

    // Gives a value in [0, n); n must not be zero.
    std::uint32_t below(std::uint32_t n) { return engine_() % n; }
    // The raw 32-bit draw falls below p·2^32 with probability p; for p = 0.6 the bound is about
    // 2.58 billion.
    bool chance(double p) { return engine_() < p * 4294967296.0; }
    const char* word()
    {
        // u is uniform in [0, total) because the engine's output is below 2^32, so upper_bound
        // never returns the end. For example, u = 1.2 passes the first sum of 1.0 but not 1.5 and
        // picks rank 1.
        const double u = engine_() / 4294967296.0 * zipf_.back();
        return kVocabulary[std::upper_bound(zipf_.begin(), zipf_.end(), u) - zipf_.begin()];
    }
    std::string words(int count, bool capitalise)
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (i)
                out += ' ';
            out += word();
        }
        if (capitalise)
            out[0] = static_cast<char>(out[0] - 'a' + 'A');
        return out;
    }

private:
    std::mt19937 engine_;
    std::vector<double> zipf_;
};

std::string VisitTime(Draw& draw)
{
    using namespace std::chrono;
    // A second within 2023: the largest draw, 31,535,999, lands on 31 December at 23:59:59.
    const sys_seconds t = sys_days{year{2023} / January / 1} + seconds{draw.below(365 * 86400)};
    // Subtracting the day's start leaves the time of day, which hh_mm_ss splits for the
    // "YYYY-MM-DD hh:mm:ss" text.
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss clock{t - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// Adds the engine's message only when a handle exists; the process ends with status 1 without
// closing anything.
[[noreturn]] void Fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "generating the benchmark database failed: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

void Exec(sqlite3* db, const char* statement)
{
    if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(statement, db);
}

void BindText(sqlite3_stmt* insert, int column, const std::string& value)
{
    // SQLITE_TRANSIENT copies the value, since callers pass temporaries such as the result of
    // draw.words.
    sqlite3_bind_text(insert, column, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void Fill(const QString& file, int rows)
{
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so the file and its tables must already exist.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail("open", db);
    // The benchmarks open it in WAL mode; switching here keeps that change out of the first timing.
    Exec(db, "pragma journal_mode=wal");
    Exec(db, "begin");
    sqlite3_stmt* insert = nullptr;
    const char* text =
        "insert into my_address (user, main_name, child_name, name, address, bz, mylevel, number, mytime, "
        "yndz, yncheck, ynright, other) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
    if (sqlite3_prepare_v2(db, text, -1, &insert, nullptr) != SQLITE_OK)
        Fail("prepare insert", db);

    // Every call on draw consumes engine output, so adding or reordering a draw changes all later
    // rows.
    Draw draw(20230101);
    std::vector<std::vector<std::string>> titles(kUsers), addresses(kUsers);  // per user, to repeat
    for (int serial = 1; serial <= rows; ++serial) {
        // 60% of rows go to user0; the rest spread evenly over users 1 to kUsers-1.
        const int user = draw.chance(0.6) ? 0 : 1 + static_cast<int>(draw.below(kUsers - 1));
        const std::string userName = "user" + std::to_string(user);

        // The chance is drawn first; a pick from earlier titles is drawn only when it succeeds and
        // the user has titles. A new title is three to six capitalised words plus " #" and the
        // serial, which keeps it unique.
        std::string title = draw.chance(0.05) && !titles[user].empty()
                                ? titles[user][draw.below(static_cast<std::uint32_t>(titles[user].size()))]
                                : draw.words(3 + static_cast<int>(draw.below(4)), true) + " #" + std::to_string(serial);
        std::string address = draw.chance(0.05) && !addresses[user].empty()
                                  ? addresses[user][draw.below(static_cast<std::uint32_t>(addresses[user].size()))]
                                  : "https://www." + std::string(draw.word()) + std::to_string(draw.below(1000))
                                        + ".example/" + draw.word() + '/' + std::to_string(serial);
        // Repeated values are stored again too, which raises their weight in later picks.
        titles[user].push_back(title);
        addresses[user].push_back(address);

        BindText(insert, 1, userName);
        BindText(insert, 2, kCategoryNames[draw.below(kCategories)]);
        BindText(insert, 3, kSubcategoryNames[draw.below(kSubcategories)]);
        BindText(insert, 4, title);
        BindText(insert, 5, address);
        // The description is words cut to 80 characters in 60% of rows, empty text in 24% (60% of
        // the remaining 40%) and NULL in 16%.
        if (draw.chance(0.6))
            BindText(insert, 6, draw.words(2 + static_cast<int>(draw.below(5)), true).substr(0, 80));
        else if (draw.chance(0.6))
            BindText(insert, 6, std::string());
        else
            sqlite3_bind_null(insert, 6);
        // Ratings come out about 50% "A", 35% "AA" and 15% "AAA".
        const std::uint32_t level = draw.below(100);
        BindText(insert, 7, level < 50 ? "A" : level < 85 ? "AA" : "AAA");
        if (draw.chance(0.15)) {
            sqlite3_bind_null(insert, 8);
            sqlite3_bind_null(insert, 9);
        } else {
            const std::uint32_t spread = draw.below(1000);
            // Squaring skews toward small counts: spread below 45 gives 1, and 999 gives 1 +
            // 998001/2000 = 500.
            sqlite3_bind_int64(insert, 8, 1 + spread * spread / 2000);  // skewed towards few visits
            BindText(insert, 9, VisitTime(draw));
        }
        // The three flags bind 0 or 1 with chances of 10%, 5% and 3%; column 13 is always NULL.
        sqlite3_bind_int(insert, 10, draw.chance(0.10));
        sqlite3_bind_int(insert, 11, draw.chance(0.05));
        sqlite3_bind_int(insert, 12, draw.chance(0.03));
        sqlite3_bind_null(insert, 13);
        if (sqlite3_step(insert) != SQLITE_DONE)
            Fail("insert", db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "commit");
    // Analyze gives the planner real statistics, and the truncating checkpoint moves the WAL into
    // the main file, so the file alone holds every row and can be copied by itself.
    Exec(db, "analyze");
    Exec(db, "pragma wal_checkpoint(truncate)");
    sqlite3_close(db);
}

}  // namespace

QString UserName(int user)
{
    return QStringLiteral("user") + QString::number(user);
}

QString CategoryName(int category)
{
    // at() throws std::out_of_range for an index outside 0 to 19.
    return QLatin1String(kCategoryNames.at(static_cast<size_t>(category)));
}

QString SubcategoryName(int subcategory)
{
    return QLatin1String(kSubcategoryNames.at(static_cast<size_t>(subcategory)));
}

QString VocabularyWord(int rank)
{
    return QLatin1String(kVocabulary.at(static_cast<size_t>(rank)));
}

// The static folder lives until the program ends, and Qt removes it then.
QTemporaryDir& ScratchFolder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        Abort(QStringLiteral("no temporary folder"));
    return dir;
}

void Abort(const QString& reason)
{
    std::fprintf(stderr, "benchmark input: %s\n", qPrintable(reason));
    std::exit(1);
}

// Built keeps each QTemporaryDir alive so its folder and file stay on disk; the static map gives
// later calls with the same row count the cached file.
QString GeneratedDatabase(int rows)
{
    struct Built {
        std::unique_ptr<QTemporaryDir> dir;
        QString file;
    };
    static std::map<int, Built> built;
    if (auto it = built.find(rows); it != built.end())
        return it->second.file;

    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        Fail("temporary folder", nullptr);
    const QString file = dir->filePath(QStringLiteral("bookmarks.db"));
    // Creates the schema that Fill needs, exiting when that fails.
    if (const Status st = CreateDatabase(file); !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        std::exit(1);
    }
    Fill(file, rows);
    built.emplace(rows, Built{std::move(dir), file});
    return file;
}

}  // namespace varnelo::bench
