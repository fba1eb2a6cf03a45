/*
 * Joins the folder path and a file name by plain concatenation, adding no separator.
 */
#include "core/platform/programfolder.h"

namespace varnelo {

QString ProgramFolder::file(QLatin1StringView name) const
{
    return path_ + name;
}

}  // namespace varnelo
