#include "gui/dialogs/nameinputdialog.h"

#include "gui/dialogs/dialoglayout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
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
    FitToTexts(this, {210, 106}, Resizing::Fixed);
}

void NameInputDialog::showEvent(QShowEvent* event)
{
    // The caller names the dialog just before showing it.
    FitToTexts(this, {210, 106}, Resizing::Fixed);
    prepareToShow();
    QDialog::showEvent(event);
}

// Esc does nothing: the dialog is left through its buttons only.
void NameInputDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Centred over the main window, 110 pixels below its top; the name field takes the focus.
void NameInputDialog::prepareToShow()
{
    PlaceOverMainWindow(this, mainWindow_, 110);
    nameEdit->setFocus();
}

}  // namespace varnelo
