/*
 * Loads and saves one user's settings as keys of a named INI section. Reader and Writer bind an
 * IniFile and a section name and map each field to its key; ReadUserSettings and WriteUserSettings
 * walk the same keys in the same order. When reading, only colours and the password can fail; the
 * first failure is kept in the Reader's status and stops every later read, and the recent list is
 * read only when nothing failed. The password is scrambled with the section name when written and
 * unscrambled with it when read.
 */
#include "app/usersettings.h"

#include "app/colours.h"
#include "app/scramble.h"

#include <limits>

namespace varnelo {
namespace {

// Recent entries live under recent1 to recent5; recentKey(3) gives "recent3".
constexpr int kRecentKeys = 5;

QString recentKey(int n) { return QStringLiteral("recent") + QString::number(n); }

// After the first malformed value every further read is skipped, so the fields the program
// had not reached keep what they held.
class Reader {
public:
    // Holds references to the file and the section name, so both must outlive the Reader.
    Reader(const IniFile& ini, const QString& section) : ini_(ini), section_(section) {}

    Status status() const { return status_; }

    // The field's current value is the default, so a missing key leaves it unchanged.
    void flag(QLatin1StringView key, bool& into) const
    {
        if (status_)
            into = ini_.readBool(section_, key, into);
    }

    // A number that does not fit keeps the field as it is, like a malformed one.
    void integer(QLatin1StringView key, int& into) const
    {
        if (!status_)
            return;
        // A value out of range, 3000000000 for example, leaves the field as it was; integers never
        // set the status.
        const qint64 v = ini_.readInteger(section_, key, into);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            into = int(v);
    }

    // whenEmpty replaces an empty text, for keys where empty means "the usual".
    void text(const QString& key, QString& into, const QString& whenEmpty = QString()) const
    {
        if (!status_)
            return;
        // A missing key keeps the field, and whenEmpty then applies if the field was empty.
        into = ini_.readString(section_, key, into);
        if (into.isEmpty())
            into = whenEmpty;
    }

    void colour(QLatin1StringView key, quint32& into)
    {
        // Absent keys and reads after a failure both come back empty and keep the field; a value
        // ParseColour rejects records its error and stops all later reads.
        const std::optional<QString> v = present(key);
        if (!v)
            return;
        const Result<quint32> parsed = ParseColour(*v);
        if (parsed)
            into = *parsed;
        else
            status_ = parsed.error();
    }

    // The stored password is scrambled with the section's name.
    void password(QLatin1StringView key, QString& into)
    {
        const std::optional<QString> v = present(key);
        if (!v)
            return;
        // false selects unscrambling; WriteUserSettings passes true with the same section name.
        const Result<QString> plain = ScrambleText(*v, section_, false);
        if (plain)
            into = *plain;
        else
            status_ = plain.error();
    }

private:
    std::optional<QString> present(QLatin1StringView key) const
    {
        return status_ ? ini_.value(section_, key) : std::nullopt;
    }

    const IniFile& ini_;
    const QString& section_;
    Status status_;
};

class Writer {
public:
    Writer(IniFile& ini, const QString& section) : ini_(ini), section_(section) {}

    void flag(QLatin1StringView key, bool v) const { ini_.writeBool(section_, key, v); }
    void integer(QLatin1StringView key, int v) const { ini_.writeInteger(section_, key, v); }
    void text(const QString& key, const QString& v) const { ini_.writeString(section_, key, v); }
    void colour(QLatin1StringView key, quint32 v) const { ini_.writeString(section_, key, ColourText(v)); }

private:
    IniFile& ini_;
    const QString& section_;
};

}  // namespace

int ViewSettings::gridFontPixels() const
{
    // Row spacing 0 gives 19 pixels, 2 gives 14 and any other value, 1 included, gives 16.
    switch (rowSpacing) {
    case 0: return 19;
    case 2: return 14;
    default: return 16;
    }
}

Status ReadUserSettings(const IniFile& ini, const QString& section, UserSettings& into)
{
    using L = QLatin1StringView;
    Reader r(ini, section);
    ViewSettings& v = into.view;

    // Order matters: a bad colour at tool.c leaves label.c and every later key unread, holding the
    // values into had.
    r.flag(L("auto"), into.autoLogin);
    // Without auto-login the stored password is stale and stays unread.
    if (into.autoLogin)
        r.password(L("password"), into.password);
    r.flag(L("newbrowser"), into.newBrowser);
    // An empty field or order becomes mylevel or desc, values ratingClick also sets.
    r.text(L("field"), into.field, QStringLiteral("mylevel"));
    r.text(L("order"), into.order, QStringLiteral("desc"));
    r.flag(L("last record"), into.lastRecord);
    r.integer(L("latest"), into.latest);
    r.integer(L("grid"), v.rowSpacing);
    r.integer(L("main.l"), into.left);
    r.integer(L("main.t"), into.top);
    r.integer(L("main.h"), into.height);
    r.integer(L("main.w"), into.width);

    r.colour(L("tool.c"), v.panelColour);
    r.colour(L("label.c"), v.barColour);
    r.colour(L("grid.c"), v.gridColour);

    r.text(L("level.n"), v.ratingFont.name);
    r.colour(L("level.c"), v.ratingFont.colour);
    r.text(L("site.n"), v.titleFont.name);
    r.colour(L("site.c"), v.titleFont.colour);
    r.flag(L("auto open site"), into.autoOpenSite);
    r.colour(L("mark.c"), v.markColour);
    r.integer(L("level.s"), v.ratingFont.pointSize);
    r.integer(L("site.s"), v.titleFont.pointSize);

    r.flag(L("rating.v"), v.ratingVisible);
    r.integer(L("rating.w"), v.ratingWidth);
    r.integer(L("title.w"), v.titleWidth);
    r.flag(L("content.v"), v.contentVisible);
    // Widths of hidden columns are not read, mirroring the writer, so they keep their current
    // values.
    if (v.contentVisible)
        r.integer(L("content.w"), v.contentWidth);
    r.flag(L("des.v"), v.descriptionVisible);
    if (v.descriptionVisible)
        r.integer(L("des.w"), v.descriptionWidth);

    r.text(L("subcategory.n"), v.barFont.name);
    r.integer(L("subcategory.s"), v.barFont.pointSize);
    // Italic is stored as an integer; only 1 means italic, so a stored 2 reads as not italic.
    int italic = v.barItalic ? 1 : 0;
    r.integer(L("subcategory.l"), italic);
    v.barItalic = italic == 1;
    r.text(L("active.n"), v.activeTabFont.name);
    r.colour(L("active.c"), v.activeTabFont.colour);
    r.integer(L("active.s"), v.activeTabFont.pointSize);
    r.text(L("noactive.n"), v.inactiveTabFont.name);
    r.colour(L("noactive.c"), v.inactiveTabFont.colour);
    r.integer(L("noactive.s"), v.inactiveTabFont.pointSize);

    r.colour(L("subscribe.c"), v.subscribeColour);
    r.flag(L("note"), v.showNoteHint);
    r.integer(L("b_width"), v.trayTitleWidth);
    r.integer(L("b_number"), v.trayEntries);

    // After a failure the recent list is left as it was rather than cleared.
    if (!r.status())
        return r.status();
    into.recent.clear();
    for (int n = 1; n <= kRecentKeys; ++n) {
        QString entry;
        r.text(recentKey(n), entry);
        // Empty keys are skipped, so recent1 "a", recent2 empty and recent3 "b" give the list a,
        // b.
        if (!entry.isEmpty())
            into.recent.append(entry);
    }
    return r.status();
}

Status WriteUserSettings(IniFile& ini, const QString& section, const UserSettings& from)
{
    using L = QLatin1StringView;
    // Scrambled before anything is written, so a password that cannot be stored leaves the
    // section untouched.
    QString stored;
    if (from.autoLogin) {
        const Result<QString> scrambled = ScrambleText(from.password, section, true);
        if (!scrambled)
            return scrambled.error();
        stored = *scrambled;
    }

    const Writer w(ini, section);
    const ViewSettings& v = from.view;

    w.flag(L("auto"), from.autoLogin);
    // Turning auto-login off leaves the old value behind; reading ignores it then.
    if (from.autoLogin)
        w.text(L("password"), stored);
    w.flag(L("newbrowser"), from.newBrowser);
    w.text(L("field"), from.field);
    w.text(L("order"), from.order);
    w.flag(L("last record"), from.lastRecord);
    w.integer(L("latest"), from.latest);
    w.integer(L("grid"), v.rowSpacing);
    w.integer(L("main.l"), from.left);
    w.integer(L("main.t"), from.top);
    w.integer(L("main.h"), from.height);
    w.integer(L("main.w"), from.width);

    w.colour(L("tool.c"), v.panelColour);
    w.colour(L("label.c"), v.barColour);
    w.colour(L("grid.c"), v.gridColour);

    w.text(L("level.n"), v.ratingFont.name);
    w.colour(L("level.c"), v.ratingFont.colour);
    w.text(L("site.n"), v.titleFont.name);
    w.colour(L("site.c"), v.titleFont.colour);
    w.flag(L("auto open site"), from.autoOpenSite);
    w.colour(L("mark.c"), v.markColour);
    w.integer(L("level.s"), v.ratingFont.pointSize);
    w.integer(L("site.s"), v.titleFont.pointSize);

    w.flag(L("rating.v"), v.ratingVisible);
    w.integer(L("rating.w"), v.ratingWidth);
    w.integer(L("title.w"), v.titleWidth);
    // A hidden column keeps the width it had when last shown.
    w.flag(L("content.v"), v.contentVisible);
    if (v.contentVisible)
        w.integer(L("content.w"), v.contentWidth);
    w.flag(L("des.v"), v.descriptionVisible);
    if (v.descriptionVisible)
        w.integer(L("des.w"), v.descriptionWidth);

    w.text(L("subcategory.n"), v.barFont.name);
    w.integer(L("subcategory.s"), v.barFont.pointSize);
    w.integer(L("subcategory.l"), v.barItalic ? 1 : 0);
    w.text(L("active.n"), v.activeTabFont.name);
    w.colour(L("active.c"), v.activeTabFont.colour);
    w.integer(L("active.s"), v.activeTabFont.pointSize);
    w.text(L("noactive.n"), v.inactiveTabFont.name);
    w.colour(L("noactive.c"), v.inactiveTabFont.colour);
    w.integer(L("noactive.s"), v.inactiveTabFont.pointSize);

    w.colour(L("subscribe.c"), v.subscribeColour);
    w.flag(L("note"), v.showNoteHint);
    w.integer(L("b_width"), v.trayTitleWidth);
    w.integer(L("b_number"), v.trayEntries);

    // Keys past the list's end are left as they are.
    const int count = int(std::min<qsizetype>(from.recent.size(), kRecentKeys));
    // A list longer than five has its extra entries dropped.
    for (int n = 1; n <= count; ++n)
        w.text(recentKey(n), from.recent[n - 1]);
    // The Writer calls return nothing, so success follows once the password step has passed.
    return Status::success();
}

}  // namespace varnelo
