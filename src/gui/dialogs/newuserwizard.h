#pragma once
// The new-user wizard: page one asks for the name, the password and the auto-login choice,
// page two for a first import. Nothing is stored by the wizard itself: once it is finished, its
// caller creates the user and runs the import chosen.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace varnelo {

class DialogHost;
class FileNameEdit;
class UserAccounts;

enum class WizardImport { FavoritesFolder, BookmarkHtml, Firefox, Chromium, None };

class NewUserWizard : public QDialog {
    Q_OBJECT
public:
    NewUserWizard(DialogHost& host, UserAccounts& accounts, QWidget* mainWindow);

    // The browsers' bookmarks can be chosen only where a profile was found.
    void setBrowsersFound(bool firefox, bool chromium);
    // Opens the Favorites folder for rearranging it.
    std::function<void()> openFavoritesFolder;

    // What Finish leaves for the caller; `finished` stays false after Cancel.
    bool finished() const { return finished_; }
    QString userName() const;
    QString password() const;
    bool autoLogin() const;
    WizardImport importChoice() const;
    QString htmlFile() const;

    QStackedWidget* pages = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QLineEdit* confirmEdit = nullptr;
    QCheckBox* autoLoginBox = nullptr;
    QRadioButton* favoritesButton = nullptr;
    QRadioButton* htmlButton = nullptr;
    QRadioButton* firefoxButton = nullptr;
    QRadioButton* chromiumButton = nullptr;
    QRadioButton* noneButton = nullptr;
    QLabel* htmlFileLabel = nullptr;
    FileNameEdit* htmlFileEdit = nullptr;
    QToolButton* exampleButton = nullptr;
    QToolButton* arrangeButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createNamePage();
    QWidget* createImportPage();
    void next();
    void back();
    void enableFileName();
    void tell(const QString& text, int dx = 5);

    DialogHost& host_;
    UserAccounts& accounts_;
    QWidget* mainWindow_;
    bool finished_ = false;
};

}  // namespace varnelo
