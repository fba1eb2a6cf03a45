#pragma once
// One user's section of the settings file: the session, the window and how the views look.
// Colours are kept as the file stores them (0x00BBGGRR, or 0x80000000 plus the index of a
// desktop colour) so that a desktop colour stays one when written back.
#include "core/common/result.h"
#include "core/platform/inifile.h"
#include "core/store/schema.h"

#include <QString>
#include <QStringList>

namespace varnelo {

namespace colour {
inline constexpr quint32 ScrollBar = 0x80000000u;
inline constexpr quint32 Window = 0x80000005u;
inline constexpr quint32 WindowText = 0x80000008u;
inline constexpr quint32 ActiveBorder = 0x8000000Au;
}  // namespace colour

struct FontSetting {
    QString name;
    quint32 colour = colour::WindowText;
    int pointSize = 10;

    bool operator==(const FontSetting&) const = default;
};

struct ViewSettings {
    int rowSpacing = 1;                                                        // "grid": 0 wide, 1 normal, 2 narrow
    quint32 panelColour = colour::ScrollBar;                                   // "tool.c"
    quint32 barColour = 0x00C0DCC0u;                                           // "label.c"
    quint32 gridColour = colour::Window;                                       // "grid.c"
    FontSetting ratingFont{QStringLiteral("MS Sans Serif"), 0x000000FFu, 10};  // "level.*"
    FontSetting titleFont{QStringLiteral("Arial"), colour::WindowText, 11};    // "site.*"
    quint32 markColour = 0x000000FFu;                                          // "mark.c"
    quint32 subscribeColour = 0x0080FFFFu;                                     // "subscribe.c"
    bool ratingVisible = true;
    int ratingWidth = 40;
    int titleWidth = 250;
    bool contentVisible = false;
    int contentWidth = 200;
    bool descriptionVisible = false;
    int descriptionWidth = 200;
    FontSetting barFont{QStringLiteral("Arial"), colour::WindowText, 10};   // "subcategory.n", ".s"
    bool barItalic = true;                                                  // "subcategory.l" = 1
    FontSetting activeTabFont{QStringLiteral("Arial"), 0x0000FFFFu, 11};    // "active.*"
    FontSetting inactiveTabFont{QStringLiteral("Arial"), 0x00800000u, 11};  // "noactive.*"
    bool showNoteHint = false;                                              // "note"
    int trayTitleWidth = 40;                                                // "b_width"
    int trayEntries = 20;                                                   // "b_number"

    // The grid's font height in pixels for the row spacing.
    int gridFontPixels() const;
    // Column lines are drawn exactly when the content or the description column is shown.
    bool columnLines() const { return contentVisible || descriptionVisible; }

    bool operator==(const ViewSettings&) const = default;
};

// Everything kept in the user's own section; the section is named after the user.
struct UserSettings {
    bool autoLogin = false;  // "auto"
    QString password;        // plain text; "password" holds it scrambled with the section name as key
    bool newBrowser = true;  // "newbrowser"
    QString field = schema::bookmark::kRating;             // "field"; empty reads as "mylevel"
    QString order = QStringLiteral("desc");                // "order"; empty reads as "desc"
    bool lastRecord = false;                               // "last record"
    int latest = 5;                                        // "latest"
    int left = 280, top = 120, height = 390, width = 300;  // "main.l", "main.t", "main.h", "main.w"
    bool autoOpenSite = false;                             // "auto open site"
    ViewSettings view;
    QStringList recent;  // "recent1".."recent5", most recent first

    bool operator==(const UserSettings&) const = default;
};

// Reads the keys in a fixed order; a missing or non-numeric number keeps what the field holds.
// The first malformed colour (or stored password) is returned at once and the keys after it
// are left unread.
Status ReadUserSettings(const IniFile& ini, const QString& section, UserSettings& into);
// Writes every key into the section without saving the file. The password is written only
// while auto-login is on, and the width of a hidden column is left as the file has it.
Status WriteUserSettings(IniFile& ini, const QString& section, const UserSettings& from);

}  // namespace varnelo
