/*
 * A two-page dialog for creating a user: the first page takes a name, the password twice and the
 * auto-login choice, and the second takes where to import bookmarks from. Next on the first page
 * checks the entry and that the name is still free before moving on. On the second page, Next
 * (then labelled Finish) checks that a chosen HTML file exists, sets finished_ and accepts.
 * Callers then read the results through the getters, and setBrowsersFound enables or disables the
 * two browser sources. Refusals are shown as error boxes placed relative to the wizard.
 */
#include "gui/dialogs/newuserwizard.h"

#include "core/accounts/useraccounts.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/filenameedit.h"
#include "gui/widgets/commandguard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {

namespace {

// Page headings are bold, underlined and navy, otherwise in the label's own font.
QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setUnderline(true);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

QLineEdit* Field(QWidget* parent, const char* name, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Each field is capped at kAccountFieldLength characters of input.
    edit->setMaxLength(kAccountFieldLength);
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // every character as "*"
    }
    return edit;
}

}  // namespace

// The close button hint is given, so the title bar keeps a close button beside the title.
NewUserWizard::NewUserWizard(DialogHost& host, UserAccounts& accounts, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint),
      host_(host), accounts_(accounts), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("newUserWizard"));
    setProperty(DialogHost::kHelpTopicProperty, 80);
    setWindowTitle(QStringLiteral("Wizard For New User"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    pages = new QStackedWidget(frame);
    pages->setObjectName(QStringLiteral("pages"));
    // The order of these two calls fixes the page indices that next and back rely on: 0 for the
    // name, 1 for the import.
    pages->addWidget(createNamePage());
    pages->addWidget(createImportPage());
    pages->setCurrentIndex(0);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(pages);

    helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    backButton = new QPushButton(QStringLiteral("&Back"), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setEnabled(false);
    nextButton = new QPushButton(QStringLiteral("N&ext"), this);
    nextButton->setObjectName(QStringLiteral("nextButton"));
    // Next is the default and the other buttons are not auto-default, so Enter in any field
    // presses Next.
    nextButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {helpButton, backButton, cancelButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton);
    buttons->addStretch(1);
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    setFixedSize(400, 400);

    connect(helpButton, &QPushButton::clicked, this, Guarded([this] { host_.showHelpTopic(80); }));
    // These connections need exampleButton and arrangeButton, which exist only because
    // createImportPage ran above.
    connect(exampleButton, &QToolButton::clicked, this, Guarded([this] { host_.showHelpTopic(80); }));
    connect(arrangeButton, &QToolButton::clicked, this, Guarded([this] {
                // An unset openFavoritesFolder callback makes the button do nothing.
                if (openFavoritesFolder)
                    openFavoritesFolder();
            }));
    connect(nextButton, &QPushButton::clicked, this, Guarded(this, &NewUserWizard::next));
    connect(backButton, &QPushButton::clicked, this, Guarded(this, &NewUserWizard::back));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Each radio toggle, on or off, refreshes whether the HTML file field can be used.
    for (QRadioButton* r : {favoritesButton, htmlButton, firefoxButton, chromiumButton, noneButton})
        connect(r, &QRadioButton::toggled, this, Guarded(this, &NewUserWizard::enableFileName));
}

QWidget* NewUserWizard::createNamePage()
{
    // The page is created without a parent; adding it to the stacked widget makes that widget its
    // parent and owner.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("namePage"));
    auto* text =
        new QLabel(QStringLiteral("Varnelo is a multi-user bookmark \nmanager and form filler.Every user has his "
                                  "own\nbookmarks and password. You can create your\nusername by filling out "
                                  "the form as follows:"),
                   page);
    nameEdit = Field(page, "nameEdit", false);
    passwordEdit = Field(page, "passwordEdit", true);
    confirmEdit = Field(page, "confirmEdit", true);
    autoLoginBox = new QCheckBox(QStringLiteral("Save for next auto login"), page);
    autoLoginBox->setObjectName(QStringLiteral("autoLoginBox"));
    autoLoginBox->setChecked(true);

    auto* form = new QGridLayout;
    int row = 0;
    // row is used and then advanced, so the three fields take rows 0 to 2 and the auto-login row
    // is 3.
    for (const auto& [caption, field] : {std::pair{QStringLiteral("Enter Username:"), nameEdit},
                                         std::pair{QStringLiteral("Input Password:"), passwordEdit},
                                         std::pair{QStringLiteral("ConfirmPassword:"), confirmEdit}}) {
        auto* label = new QLabel(caption, page);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row++, 1);
    }
    form->addWidget(new QLabel(QStringLiteral("Please Select:"), page), row, 0);
    form->addWidget(autoLoginBox, row, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("1. Create New User Name"), page));
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

QWidget* NewUserWizard::createImportPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("importPage"));
    auto* before = new QLabel(QStringLiteral("Before import,  you had better rearrange the \nFavorites folder as the "
                                             "following:"),
                              page);
    auto* shape = new QLabel(QStringLiteral("Favorites Folder / Directory / Subdirectory"), page);
    shape->setStyleSheet(QStringLiteral("color: red;"));
    auto* after = new QLabel(QStringLiteral("After finishing import,  if you are not satisfied \nwith the category "
                                            "structure,you shall use Edit\nBookmark Category to adjust it. "),
                             page);
    exampleButton = new QToolButton(page);
    exampleButton->setObjectName(QStringLiteral("exampleButton"));
    exampleButton->setToolTip(QStringLiteral("An example of rearranged favorites folder"));
    exampleButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    arrangeButton = new QToolButton(page);
    arrangeButton->setObjectName(QStringLiteral("arrangeButton"));
    arrangeButton->setToolTip(QStringLiteral("Arrange Favorites folder"));
    arrangeButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(shape, 1);
    shapeRow->addWidget(exampleButton);
    shapeRow->addWidget(arrangeButton);

    auto* group = new QGroupBox(QStringLiteral("Import From"), page);
    favoritesButton = new QRadioButton(QStringLiteral("Favorites folder"), group);
    favoritesButton->setObjectName(QStringLiteral("favoritesButton"));
    htmlButton = new QRadioButton(QStringLiteral("Bookmark HTML file"), group);
    htmlButton->setObjectName(QStringLiteral("htmlButton"));
    firefoxButton = new QRadioButton(QStringLiteral("Firefox bookmarks"), group);
    firefoxButton->setObjectName(QStringLiteral("firefoxButton"));
    chromiumButton = new QRadioButton(QStringLiteral("Chromium or Chrome bookmarks"), group);
    chromiumButton->setObjectName(QStringLiteral("chromiumButton"));
    noneButton = new QRadioButton(QStringLiteral("None"), group);
    noneButton->setObjectName(QStringLiteral("noneButton"));
    // Favorites folder is the starting choice, so the file field starts disabled once
    // enableFileName runs below.
    favoritesButton->setChecked(true);
    htmlFileLabel = new QLabel(QStringLiteral("Bookmark HTML file name:"), group);
    htmlFileEdit = new FileNameEdit(group);
    htmlFileEdit->setObjectName(QStringLiteral("htmlFileEdit"));
    htmlFileEdit->button->setToolTip(QStringLiteral("Please select bookmark html filename"));
    htmlFileEdit->filter = QStringLiteral("Html (*.htm *.html)");
    htmlFileEdit->defaultExt = QStringLiteral("htm");
    htmlFileEdit->dialogTitle = QStringLiteral("Please select bookmark html filename");
    // The field's button asks the host for a file to open, using this field's title, filter and
    // default extension.
    htmlFileEdit->chooseFile = [this](const FileRequest& request) { return host_.chooseOpenFile(request); };
    htmlFileLabel->setBuddy(htmlFileEdit->edit);
    auto* choices = new QGridLayout(group);
    choices->addWidget(favoritesButton, 0, 0);
    choices->addWidget(htmlButton, 0, 1);
    choices->addWidget(firefoxButton, 1, 0);
    choices->addWidget(noneButton, 1, 1);
    // The longest caption has a row of its own.
    choices->addWidget(chromiumButton, 2, 0, 1, 2);
    choices->addWidget(htmlFileLabel, 3, 0, 1, 2);
    choices->addWidget(htmlFileEdit, 4, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading(QStringLiteral("2. Import Bookmarks For New User"), page));
    layout->addWidget(before);
    layout->addLayout(shapeRow);
    layout->addWidget(after);
    layout->addWidget(group);
    layout->addStretch(1);
    // favoritesButton was checked before any toggle connection existed, so the file field's first
    // state is set here directly.
    enableFileName();
    return page;
}

void NewUserWizard::setBrowsersFound(bool firefox, bool chromium)
{
    firefoxButton->setEnabled(firefox);
    chromiumButton->setEnabled(chromium);
}

void NewUserWizard::showEvent(QShowEvent* event)
{
    // Positioned over the main window before the base class shows it.
    PlaceOverMainWindow(this, mainWindow_, 35);
    QDialog::showEvent(event);
}

QString NewUserWizard::userName() const
{
    return nameEdit->text().trimmed();
}

QString NewUserWizard::password() const
{
    return passwordEdit->text().trimmed();
}

bool NewUserWizard::autoLogin() const
{
    return autoLoginBox->isChecked();
}

WizardImport NewUserWizard::importChoice() const
{
    if (htmlButton->isChecked())
        return WizardImport::BookmarkHtml;
    if (firefoxButton->isChecked())
        return WizardImport::Firefox;
    if (chromiumButton->isChecked())
        return WizardImport::Chromium;
    if (noneButton->isChecked())
        return WizardImport::None;
    // Favorites is the fallback, reached when its own button is checked or none of the other four
    // is.
    return WizardImport::FavoritesFolder;
}

QString NewUserWizard::htmlFile() const
{
    return htmlFileEdit->text().trimmed();
}

void NewUserWizard::enableFileName()
{
    htmlFileLabel->setEnabled(htmlButton->isChecked());
    htmlFileEdit->setEnabled(htmlButton->isChecked());
}

void NewUserWizard::tell(const QString& text, int dx)
{
    // dy is the wizard's top measured from the main window's top, plus 30: with the wizard at 250
    // and the main window at 100 on the screen, dy is 180.
    host_.showMessageAt(text, MessageKind::Error, dx, frameGeometry().top() - mainWindow_->frameGeometry().top() + 30);
}

void NewUserWizard::back()
{
    // Only two pages exist, so Back always returns to the first page and is disabled there.
    pages->setCurrentIndex(0);
    backButton->setEnabled(false);
    nextButton->setText(QStringLiteral("&Next"));
}

void NewUserWizard::next()
{
    // On the import page, Next acts as Finish.
    if (pages->currentIndex() == 1) {
        // Only an HTML import needs a file; isFile fails both for a missing path and for a folder,
        // so either keeps the wizard open.
        if (importChoice() == WizardImport::BookmarkHtml && !QFileInfo(htmlFile()).isFile()) {
            tell(QStringLiteral("Please input correctly bookmark html filename"));
            return;
        }
        // finished_ is set before accept, so it is already true when the dialog's result is
        // handled.
        finished_ = true;
        accept();
        return;
    }
    // The raw field text goes to CheckEntry, which decides the refusals below.
    const AccountEntry entry{nameEdit->text(), passwordEdit->text(), confirmEdit->text(), autoLogin()};
    const AccountRefusal refusal = CheckEntry(entry);
    // The first refusal found is shown and the wizard stays on the first page; any other value
    // falls through to the name check.
    switch (refusal) {
    case AccountRefusal::EmptyName: tell(QStringLiteral("Username can not be Null,Retry")); return;
    case AccountRefusal::EmptyPassword: tell(QStringLiteral("Password can not be Null,Retry")); return;
    case AccountRefusal::ConfirmationDiffers:
        tell(QStringLiteral("The confirmation password is not correct,Retry"), 3);
        return;
    case AccountRefusal::NameTooLong:
    // Length refusals take their wording from AccountRefusalText, which is given the trimmed name.
    case AccountRefusal::PasswordTooLong: tell(AccountRefusalText(refusal, userName())); return;
    default: break;
    }
    // Read afresh: somebody may have added the name meanwhile. Letter case does not make another
    // user, as the settings file would give both the same section.
    const Result<QStringList> names = accounts_.names();
    if (!names) {
        // A failed read of the names is reported through the host, and the wizard stays on the
        // first page.
        host_.handleError(names.message());
        return;
    }
    if (NameTaken(*names, userName())) {
        tell(QStringLiteral("Username already exists,Please input another"));
        return;
    }
    // Only a checked, unused name reaches the import page, where Back is enabled and Next becomes
    // Finish.
    pages->setCurrentIndex(1);
    backButton->setEnabled(true);
    nextButton->setText(QStringLiteral("&Finish"));
}

}  // namespace varnelo
