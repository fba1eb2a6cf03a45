#include "gui/dialogs/nameinputdialog.h"

#include "gui/dialogs/dialoglayout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

NameInputDialog::NameInputDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("nameDialog"));
    nameEdit = new QLineEdit(this);
    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameEdit);
    layout->addLayout(buttons);
    setFixedSize(210, 106);
}

void NameInputDialog::showEvent(QShowEvent* event)
{
    prepareToShow();
    QDialog::showEvent(event);
}

// Centred over the main window, 110 pixels below its top; the name field takes the focus.
void NameInputDialog::prepareToShow()
{
    PlaceOverMainWindow(this, mainWindow_, 110);
    nameEdit->setFocus();
}

}  // namespace varnelo
