/*
 * Shows a small fixed-size password dialog for one named user, with a masked password field, a
 * check box for automatic login next time and an OK and Cancel row. When it is shown, the dialog
 * is placed over the main window and the focus goes to the password field. On showing, and each
 * time the dialog becomes active again, the check box is reset to the flag given at construction
 * and the title is set to the user name followed by "  LOGIN", so a change to the box is undone
 * when the dialog loses and regains activation.
 */
#include "app/dl.h"

#include "app/dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

// CustomizeWindowHint with only WindowTitleHint gives a bare title bar, with no close, minimize or
// maximize buttons.
Tmydl::Tmydl(QWidget* mainWindow, const QString& user, bool autoLogin)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow), user_(user), autoLogin_(autoLogin)
{
    setObjectName(QStringLiteral("mydl"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    setFont(arial);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Password"), panel);
    Edit1 = new QLineEdit(panel);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // every character as "*"
    // As the buddy, the label moves the focus to the password field through its mnemonic.
    Label1->setBuddy(Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Save  for   next   auto login"), panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 2, 4);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(CheckBox1, 1, 0, 1, 2);

    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 6);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    setFixedSize(222, 146);
}

void Tmydl::showEvent(QShowEvent* event)
{
    // Placing the dialog happens before the base class shows it, and FormActivate runs after, so
    // the title and check box are set even when no activation change arrives.
    FormShow();
    QDialog::showEvent(event);
    FormActivate();
}

void Tmydl::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // This check runs the reset only when the dialog gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Centred over the main window, 65 pixels below its top, the focus in the password.
void Tmydl::FormShow()
{
    PlaceOverMainWindow(this, mainWindow_, 65);
    Edit1->setFocus();
}

void Tmydl::FormActivate()
{
    CheckBox1->setChecked(autoLogin_);
    setWindowTitle(user_ + QStringLiteral("  LOGIN"));
}

}  // namespace varnelo
