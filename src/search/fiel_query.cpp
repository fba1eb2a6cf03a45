#include "search/fiel_query.h"

namespace varnelo {

Tmyquery::Tmyquery(QWidget* mainWindow) : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("myquery"));
}

}  // namespace varnelo
