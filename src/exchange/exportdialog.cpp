#include "exchange/exportdialog.h"

namespace varnelo {

void ExportCommands::ExporttoIEBookmarks1Click() {}

}  // namespace varnelo
