#include "app/usersettings.h"

namespace varnelo {

int ViewSettings::gridFontPixels() const
{
    switch (rowSpacing) {
    case 0: return 19;
    case 2: return 14;
    default: return 16;
    }
}

}  // namespace varnelo
