#include "gui/widgets/viewlook.h"

#include <QGuiApplication>
#include <QPalette>

namespace varnelo {
namespace {

// The desktop colours by their index in the stored value, as the palette gives them here.
QColor systemColour(quint32 index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 0: return p.color(QPalette::Button);                         // scroll bar
    case 1: return p.color(QPalette::Window);                         // background
    case 2: return p.color(QPalette::Active, QPalette::Highlight);    // active caption
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);  // inactive caption
    case 4: return p.color(QPalette::Window);                         // menu
    case 5: return p.color(QPalette::Base);                           // window
    case 6: return p.color(QPalette::Shadow);                         // window frame
    case 7: return p.color(QPalette::WindowText);                     // menu text
    case 8: return p.color(QPalette::Text);                           // window text
    case 9: return p.color(QPalette::HighlightedText);                // caption text
    case 10: return p.color(QPalette::Active, QPalette::Mid);         // active border
    case 11: return p.color(QPalette::Inactive, QPalette::Mid);       // inactive border
    case 12: return p.color(QPalette::Dark);                          // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);                    // button face
    case 16: return p.color(QPalette::Mid);                       // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return p.color(QPalette::Light);     // button highlight
    case 21: return p.color(QPalette::Shadow);    // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);  // 3-D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

}  // namespace

QColor ColorFromValue(quint32 value)
{
    if (value & 0x80000000u)
        return systemColour(value & 0xFFu);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

quint32 ValueFromColor(const QColor& colour)
{
    return static_cast<quint32>(colour.red()) | (static_cast<quint32>(colour.green()) << 8)
           | (static_cast<quint32>(colour.blue()) << 16);
}

QFont FontOf(const FontSetting& setting)
{
    QFont f(setting.name);
    f.setPointSize(setting.pointSize > 0 ? setting.pointSize : 10);
    return f;
}

}  // namespace varnelo
