#pragma once
// The login dialog: a password, and whether to log in without it next time.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnelo {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    // The user and the auto-login state are shown when the dialog becomes active.
    LoginDialog(QWidget* mainWindow, const QString& user, bool autoLogin);

    QLabel* passwordLabel = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QCheckBox* autoLoginBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void prepareToShow();
    void onActivated();
    QString caption() const;  // the user's name and "  LOGIN"

    QWidget* mainWindow_;
    QString user_;
    bool autoLogin_;
};

}  // namespace varnelo
