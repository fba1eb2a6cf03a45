#include "core/settings/usersettings.h"

#include "core/settings/colours.h"
#include "core/settings/scramble.h"
#include "core/store/schema.h"

#include <limits>

namespace varnelo {
namespace {

constexpr int kRecentKeys = 5;

QString recentKey(int n)
{
    return QStringLiteral("recent") + QString::number(n);
}

// After the first malformed value every further read is skipped, so the fields the program
// had not reached keep what they held.
class Reader {
public:
    Reader(const IniFile& ini, const QString& section) : ini_(ini), section_(section) {}

    Status status() const { return status_; }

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
        const qint64 v = ini_.readInteger(section_, key, into);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            into = int(v);
    }

    // whenEmpty replaces an empty text, for keys where empty means "the usual".
    void text(const QString& key, QString& into, const QString& whenEmpty = QString()) const
    {
        if (!status_)
            return;
        into = ini_.readString(section_, key, into);
        if (into.isEmpty())
            into = whenEmpty;
    }

    void colour(QLatin1StringView key, quint32& into)
    {
        const std::optional<QString> v = present(key);
        if (!v)
            return;
        const Result<quint32> parsed = ParseColour(*v);
        if (parsed)
            into = *parsed;
        else
            status_ = naming(key, parsed.message());
    }

    // 1 means italic; any other style is upright.
    void italic(QLatin1StringView key, bool& into) const
    {
        int style = into ? 1 : 0;
        integer(key, style);
        into = style == 1;
    }

    // The stored password is scrambled with the section's name.
    void password(QLatin1StringView key, QString& into)
    {
        const std::optional<QString> v = present(key);
        if (!v)
            return;
        const Result<QString> plain = ScrambleText(*v, section_, false);
        if (plain)
            into = *plain;
        else
            status_ = naming(key, plain.message());
    }

private:
    // The person must find the line to mend: the message names the key and its section.
    Status naming(QLatin1StringView key, const QString& message) const
    {
        return makeError(QStringLiteral("%1 (the setting \"%2\" of [%3])").arg(message, key, section_));
    }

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
    void text(const QString& key, const QString& v, const QString& = QString()) const
    {
        ini_.writeString(section_, key, v);
    }
    void colour(QLatin1StringView key, quint32 v) const { ini_.writeString(section_, key, ColourText(v)); }
    void italic(QLatin1StringView key, bool v) const { ini_.writeInteger(section_, key, v ? 1 : 0); }

private:
    IniFile& ini_;
    const QString& section_;
};

// Every key after "auto" and "password", in the order the program reads them; reading and
// writing walk the same list, so the two can never disagree.
template <class Keys, class Settings>
void VisitKeys(Keys& k, Settings& s)
{
    using L = QLatin1StringView;
    auto& v = s.view;
    k.flag(L("newbrowser"), s.newBrowser);
    k.text(L("field"), s.field, schema::bookmark::kRating);
    k.text(L("order"), s.order, QStringLiteral("desc"));
    k.flag(L("last record"), s.lastRecord);
    k.integer(L("latest"), s.latest);
    k.integer(L("grid"), v.rowSpacing);
    k.integer(L("main.l"), s.left);
    k.integer(L("main.t"), s.top);
    k.integer(L("main.h"), s.height);
    k.integer(L("main.w"), s.width);

    k.colour(L("tool.c"), v.panelColour);
    k.colour(L("label.c"), v.barColour);
    k.colour(L("grid.c"), v.gridColour);

    k.text(L("level.n"), v.ratingFont.name);
    k.colour(L("level.c"), v.ratingFont.colour);
    k.text(L("site.n"), v.titleFont.name);
    k.colour(L("site.c"), v.titleFont.colour);
    k.flag(L("auto open site"), s.autoOpenSite);
    k.colour(L("mark.c"), v.markColour);
    k.integer(L("level.s"), v.ratingFont.pointSize);
    k.integer(L("site.s"), v.titleFont.pointSize);

    k.flag(L("rating.v"), v.ratingVisible);
    k.integer(L("rating.w"), v.ratingWidth);
    k.integer(L("title.w"), v.titleWidth);
    k.flag(L("content.v"), v.contentVisible);
    if (v.contentVisible)
        k.integer(L("content.w"), v.contentWidth);
    k.flag(L("des.v"), v.descriptionVisible);
    if (v.descriptionVisible)
        k.integer(L("des.w"), v.descriptionWidth);

    k.text(L("subcategory.n"), v.barFont.name);
    k.integer(L("subcategory.s"), v.barFont.pointSize);
    k.italic(L("subcategory.l"), v.barItalic);
    k.text(L("active.n"), v.activeTabFont.name);
    k.colour(L("active.c"), v.activeTabFont.colour);
    k.integer(L("active.s"), v.activeTabFont.pointSize);
    k.text(L("noactive.n"), v.inactiveTabFont.name);
    k.colour(L("noactive.c"), v.inactiveTabFont.colour);
    k.integer(L("noactive.s"), v.inactiveTabFont.pointSize);

    k.colour(L("subscribe.c"), v.subscribeColour);
    k.flag(L("note"), v.showNoteHint);
    k.integer(L("b_width"), v.trayTitleWidth);
    k.integer(L("b_number"), v.trayEntries);
}

}  // namespace

int ViewSettings::gridFontPixels() const
{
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

    r.flag(L("auto"), into.autoLogin);
    // Without auto-login the stored password is stale and stays unread.
    if (into.autoLogin)
        r.password(L("password"), into.password);
    VisitKeys(r, into);

    if (!r.status())
        return r.status();
    into.recent.clear();
    for (int n = 1; n <= kRecentKeys; ++n) {
        QString entry;
        r.text(recentKey(n), entry);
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

    w.flag(L("auto"), from.autoLogin);
    // Turning auto-login off leaves the old value behind; reading ignores it then.
    if (from.autoLogin)
        w.text(L("password"), stored);
    VisitKeys(w, from);

    // Keys past the list's end are left as they are.
    const int count = int(std::min<qsizetype>(from.recent.size(), kRecentKeys));
    for (int n = 1; n <= count; ++n)
        w.text(recentKey(n), from.recent[n - 1]);
    return Status::success();
}

}  // namespace varnelo
