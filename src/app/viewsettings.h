#pragma once
// How the views look: fonts, colours, columns and limits. One place, filled with the defaults
// until the user's settings are read into it.
#include <QColor>
#include <QFont>
#include <QString>

namespace varnelo {

// Colours as the settings file stores them: 0x00BBGGRR for a colour of its own,
// 0x80000000 plus an index for one of the desktop's colours.
QColor ColorFromValue(quint32 value);

struct FontSetting {
    QString name;
    QColor colour;
    int pointSize = 10;

    QFont font() const;
};

struct ViewSettings {
    // Rows: 0 wide, 1 normal, 2 narrow.
    int rowSpacing = 1;
    QColor panelColour = ColorFromValue(0x80000000u);       // "tool.c"
    QColor barColour = ColorFromValue(0x00C0DCC0u);         // "label.c"
    QColor gridColour = ColorFromValue(0x80000005u);        // "grid.c", the window colour
    FontSetting ratingFont{QStringLiteral("MS Sans Serif"), ColorFromValue(0x000000FFu), 10};   // "level.*"
    FontSetting titleFont{QStringLiteral("Arial"), ColorFromValue(0x80000008u), 11};            // "site.*"
    QColor markColour = ColorFromValue(0x000000FFu);        // "mark.c"
    QColor subscribeColour = ColorFromValue(0x0080FFFFu);   // "subscribe.c"
    bool ratingVisible = true;
    int ratingWidth = 40;
    int titleWidth = 250;
    bool contentVisible = false;
    int contentWidth = 200;
    bool descriptionVisible = false;
    int descriptionWidth = 200;
    FontSetting barFont{QStringLiteral("Arial"), QColor(), 10};  // "subcategory.*"
    bool barItalic = true;
    FontSetting activeTabFont{QStringLiteral("Arial"), ColorFromValue(0x0000FFFFu), 11};     // "active.*"
    FontSetting inactiveTabFont{QStringLiteral("Arial"), ColorFromValue(0x00800000u), 11};   // "noactive.*"
    bool showNoteHint = false;  // "note"
    int trayTitleWidth = 40;    // "b_width"
    int trayEntries = 20;       // "b_number"

    // The grid's font height in pixels for the row spacing (other values keep the normal height).
    int gridFontPixels() const;
    // Column lines are drawn exactly when the content or the description column is shown.
    bool columnLines() const { return contentVisible || descriptionVisible; }
};

}  // namespace varnelo
