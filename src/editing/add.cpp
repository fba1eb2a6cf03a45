#include "editing/add.h"

namespace varnelo {

Tmyaddedit::Tmyaddedit(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("myaddedit"));
}

}  // namespace varnelo
