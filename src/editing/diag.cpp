#include "editing/diag.h"

#include "app/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

Tmydiag::Tmydiag(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("mydiag"));
    Edit1 = new QLineEdit(this);
    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    setFixedSize(210, 106);
}

void Tmydiag::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Centred over the main window, 110 pixels below its top; the name field takes the focus.
void Tmydiag::FormShow()
{
    PlaceOverMainWindow(this, mainWindow_, 110);
    Edit1->setFocus();
}

}  // namespace varnelo
