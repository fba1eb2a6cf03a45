#pragma once
// The user management dialog: the administrator adds, renames and deletes users; every user
// changes his own password and auto-login choice. It rests in browse mode; Add and Edit enter
// entry mode, a successful Save or Cancel return to it.
#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace varnelo {

class DialogHost;
class UserAccounts;

class UserDialog : public QDialog {
    Q_OBJECT
public:
    UserDialog(DialogHost& host, UserAccounts& accounts, const QString& currentUser, QWidget* mainWindow);

    QListWidget* userList = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QLineEdit* confirmEdit = nullptr;
    QCheckBox* autoLoginBox = nullptr;
    QToolButton* addButton = nullptr;
    QToolButton* deleteButton = nullptr;
    QToolButton* editButton = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* cancelButton = nullptr;
    QToolButton* closeButton = nullptr;

    // What a save of the logged-in user's own entry changed, for the session to take over.
    std::optional<QString> ownPassword;
    std::optional<bool> ownAutoLogin;

    // Only the Close button leaves the dialog; Escape and the window's close do not.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The list as the current user may see it, the current user selected, the fields loaded.
    void onActivated();
    void loadSelectedUser();
    void startAdding();
    void startEditing();
    void deleteSelected();
    void save();
    void cancelEntry();
    void setBrowseMode(bool browse);
    // A message at the dialog's place; the dialog reloads as when it becomes active again.
    void tell(const QString& text, int dx = 5);
    bool currentIsAdministrator() const;
    QString selectedName() const;
    void selectName(const QString& name);

    DialogHost& host_;
    UserAccounts& accounts_;
    QWidget* mainWindow_;
    QString currentUser_;
    bool adding_ = false;
    bool browsing_ = true;
};

}  // namespace varnelo
