/*
 * A fixed-size password dialog with an auto-login check box. Each time it is shown, it is placed
 * over the main window with the focus in the password. Each time it becomes active, its title and
 * check box are reset from the user and auto-login state it was built with.
 */
#include "gui/dialogs/logindialog.h"

#include "core/install/helptopics.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"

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

// CustomizeWindowHint with only the title hint gives a title bar without a close button.
LoginDialog::LoginDialog(QWidget* mainWindow, const QString& user, bool autoLogin)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow), user_(user), autoLogin_(autoLogin)
{
    setObjectName(QStringLiteral("loginDialog"));
    setProperty(DialogHost::kHelpTopicProperty, help::kLogin);
    // Arial at 15 pixels on the desktop it was drawn for; a point size stays sharp at any scale.
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(11);
    setFont(arial);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    passwordLabel = new QLabel(QStringLiteral("Password"), panel);
    passwordEdit = new QLineEdit(panel);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // every character as "*"
    passwordLabel->setBuddy(passwordEdit);
    autoLoginBox = new QCheckBox(QStringLiteral("Save  for   next   auto login"), panel);
    autoLoginBox->setObjectName(QStringLiteral("autoLoginBox"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 2, 4);
    grid->addWidget(passwordLabel, 0, 0);
    grid->addWidget(passwordEdit, 0, 1);
    grid->addWidget(autoLoginBox, 1, 0, 1, 2);

    QHBoxLayout* buttons = OkCancelRow(this, okButton, cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 6);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    setWindowTitle(caption());
    FitToTexts(this, {222, 146}, Resizing::Fixed);
}

void LoginDialog::showEvent(QShowEvent* event)
{
    // Placement and focus are set before the base class handles the show, and the title and check
    // box are refreshed after it.
    prepareToShow();
    QDialog::showEvent(event);
    onActivated();
}

void LoginDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only a change that leaves the dialog active counts; losing activation does nothing. Any tick
    // the user changed is overwritten from autoLogin_ each time the dialog becomes active again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivated();
}

// Centred over the main window, 65 pixels below its top, the focus in the password.
void LoginDialog::prepareToShow()
{
    PlaceOverMainWindow(this, mainWindow_, 65);
    passwordEdit->setFocus();
}

void LoginDialog::onActivated()
{
    autoLoginBox->setChecked(autoLogin_);
    setWindowTitle(caption());
}

QString LoginDialog::caption() const
{
    // A user "guest" gives the title "guest  LOGIN", with two spaces.
    return user_ + QStringLiteral("  LOGIN");
}

}  // namespace varnelo
