#pragma once
// Turning stored colours and fonts into what the views paint with.
#include "core/settings/usersettings.h"

#include <QColor>
#include <QFont>

namespace varnelo {

// A stored colour as this desktop shows it: desktop colours come from the palette.
QColor ColorFromValue(quint32 value);
// The stored value of a colour chosen in a colour dialog.
quint32 ValueFromColor(const QColor& colour);
QFont FontOf(const FontSetting& setting);

}  // namespace varnelo
