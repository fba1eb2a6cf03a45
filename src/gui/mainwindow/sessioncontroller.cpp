// The session: choosing a user, logging in, the logged-off state, and the user's settings.
#include "gui/mainwindow/sessioncontroller.h"

#include "core/accounts/accounts.h"
#include "core/platform/programfolder.h"
#include "core/search/keywordhistory.h"
#include "core/search/searchcriteria.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/logindialog.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/pictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace varnelo {
namespace {

QString settingsFile(const QString& folder)
{
    // The path is worked out from the program folder on each load and save; no file handle is
    // kept.
    return ProgramFolder(folder).settings();
}

QString loggedOffCaption()
{
    return QString::fromLatin1(kVersionLabel) + QStringLiteral("     Logoff");
}

}  // namespace

// The user table gets its statement here but is opened only in fillUserBox.
SessionController::SessionController(QWidget& window, DialogHost& dialogs, Connection& db, const QString& programFolder,
                                     QObject* parent)
    : QObject(parent), window_(window), dialogs_(dialogs), db_(db), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("sessionController"));
    userTable_ = new ResultSet(db_, TableInfo::users(), this);
    userTable_->setObjectName(QStringLiteral("userTable"));
    userTable_->setStatement(sql::UsersStatement());
}

void SessionController::setMenuActions(QAction* autoLoginAction, QAction* newWindowAction)
{
    // Both actions are dereferenced by showLoginDialog and by collecting or applying user
    // settings, so they must be set first.
    autoLoginAction_ = autoLoginAction;
    newWindowAction_ = newWindowAction;
}

QComboBox* SessionController::createUserBox(QWidget* parent)
{
    // switchUser, fillUserBox and selectUserEntry use userBox_, so it must exist before any of
    // them runs.
    userBox_ = new QComboBox(parent);
    userBox_->setObjectName(QStringLiteral("userBox"));
    userBox_->setToolTip(QStringLiteral("Current User"));
    userBox_->setFont(QFont(QStringLiteral("Arial"), 10));
    userBox_->setMinimumWidth(96);
    userBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // QComboBox emits activated only on the person's choice. So setCurrentIndex calls, as in
    // fillUserBox, never start a user switch.
    connect(userBox_, &QComboBox::activated, this, Guarded(this, &SessionController::switchUser));
    return userBox_;
}

void SessionController::enterSessionOf(const QString& user, const QString& password)
{
    // Enters the session with no login dialog or password check, and shows the remembered place
    // instead of the login view.
    currentUser_ = user;
    userPassword_ = password;
    loggedIn_ = true;
    hooks_.setCommandsEnabled(true);
    hooks_.showRememberedPlace();
}

void SessionController::showChangedCategories()
{
    hooks_.setCommandsEnabled(true);
    hooks_.showRememberedPlace();
    hooks_.buildTray();
}

void SessionController::fillUserBox()
{
    QStringList users;
    // With the database closed, no query runs and the box is emptied.
    const Status st = db_.isOpen() ? FillListFromColumn(users, *userTable_, schema::user::kName) : Status();
    userTable_->close();
    userBox_->clear();
    userBox_->addItems(users);
    // No entry is left chosen after a refill; choosing one through activated starts the switch.
    userBox_->setCurrentIndex(-1);
    // An error is reported only after the box has been refilled, so the box never keeps stale
    // names.
    if (!st.ok())
        dialogs_.handleError(st.message());
}

void SessionController::selectUserEntry(const QString& user)
{
    // MatchFixedString compares without letter case. A name that is not found gives -1 and a blank
    // box.
    userBox_->setCurrentIndex(userBox_->findText(user, Qt::MatchFixedString));
}

void SessionController::switchUser()
{
    // The outgoing user's settings are saved before currentUser_ changes, because
    // collectUserSettings writes under currentUser_. skipSaveOnce_ suppresses one save and is
    // reset here.
    if (loggedIn()) {
        if (skipSaveOnce_)
            skipSaveOnce_ = false;
        else
            Check(saveSettings());
    }
    loggedIn_ = false;
    hooks_.setCommandsEnabled(false);
    currentUser_ = userBox_->currentText().trimmed();
    // An empty name leaves nobody logged in and commands disabled, and loads nothing.
    if (currentUser_.isEmpty())
        return;
    loadUserSettings();
    // autoLogin_ is the value just loaded for the new user. Only with it set is the stored
    // password replaced and tried.
    if (autoLogin_ && passwordMatches(currentUser_, userPassword_)) {
        window_.repaint();
        enterUserSession();
        return;
    }
    showLoginDialog();
}

bool SessionController::passwordMatches(const QString& user, const QString& password)
{
    return Check(varnelo::PasswordMatches(db_, user, password));
}

void SessionController::showLoginDialog()
{
    LoginDialog dialog(&window_, currentUser_, autoLoginAction_->isChecked());
    // The box is disabled while the dialog is modal, so no other user can be activated underneath
    // it.
    userBox_->setEnabled(false);
    const int result = dialogs_.showModalDialog(&dialog);
    userBox_->setEnabled(true);
    // A cancelled login logs off but keeps the tray menu.
    if (result != QDialog::Accepted) {
        loggedIn_ = false;
        hooks_.setCommandsEnabled(false);
        enterLoggedOffState(false);
        return;
    }
    Check(db_.open(ProgramFolder(programFolder_).database()));
    userPassword_ = TypedPassword(dialog.passwordEdit->text());
    autoLogin_ = dialog.autoLoginBox->isChecked();
    SetMenuCheck(autoLoginAction_, autoLogin_);
    // The entered text is checked as typed, while userPassword_ keeps its TypedPassword form for
    // the settings.
    if (!Check(CheckLogin(db_, currentUser_, dialog.passwordEdit->text()))) {
        // A failed login drops the pending bookmark and empties the tray menu.
        pendingTitle.clear();
        loggedIn_ = false;
        hooks_.setCommandsEnabled(false);
        dialogs_.beep();
        dialogs_.showMessageAt(QStringLiteral("Invalid password,Please login again"), MessageKind::Error, -5, 80);
        enterLoggedOffState(true);
        return;
    }
    window_.repaint();
    enterUserSession();
    // A bookmark waiting for login is added only once the session and library are up, then
    // forgotten.
    if (!pendingTitle.isEmpty()) {
        hooks_.addPendingBookmark();
        pendingTitle.clear();
    }
}

void SessionController::enterLoggedOffState(bool emptyTrayMenu)
{
    hooks_.setCaption(loggedOffCaption());
    window_.repaint();
    // Index -1 shows no user; the library is cleared after the caption is set.
    userBox_->setCurrentIndex(-1);
    hooks_.clearLibrary();
    if (emptyTrayMenu)
        hooks_.clearTray();
}

void SessionController::enterUserSession()
{
    loggedIn_ = true;
    hooks_.setCommandsEnabled(true);
    // The tray is built after the library, because showLibrary decides whether the list holds
    // recent visits.
    const bool resultShown = hooks_.showLibrary();
    hooks_.buildTray();
    // The list holds the recent visits only when their tab is shown; otherwise it is a
    // subcategory's bookmarks, which are no search result.
    if (resultShown)
        hooks_.fillTraySearchResult();
    if (autoOpenSubscribed_)
        hooks_.openSubscribed();
}

void SessionController::reloadSession(bool skipSave)
{
    // The user is copied before fillUserBox clears the box. Reselecting it lets switchUser read it
    // back from the box's text. If the user is gone, the text is empty and switchUser logs off.
    const QString user = currentUser_;
    hooks_.setCaption(loggedOffCaption());
    fillUserBox();
    selectUserEntry(user);
    if (skipSave)
        skipSaveOnce_ = true;
    switchUser();
}

void SessionController::toggleAutoLogin()
{
    setAutoLogin(!autoLogin_);
}

void SessionController::setAutoLogin(bool on)
{
    autoLogin_ = on;
    SetMenuCheck(autoLoginAction_, autoLogin_);
}

// --- the settings ----------------------------------------------------------------------------------

bool SessionController::loadCommonSettings()
{
    Result<IniFile> ini = IniFile::load(settingsFile(programFolder_));
    // On a load failure, the error is shown and no common setting changes.
    if (!ini.ok()) {
        dialogs_.handleError(ini.message());
        return false;
    }
    common_ = CommonSettings::read(ini.value());
    // The last user becomes current, but no switch or login happens here.
    currentUser_ = common_.lastUser;
    browserPath_ = common_.browser;
    return true;
}

UserSettings SessionController::collectUserSettings() const
{
    UserSettings s;
    s.autoLogin = autoLogin_;
    s.password = userPassword_;
    s.newBrowser = newWindowAction_->isChecked();
    const SortSetting sort = hooks_.sort();
    s.field = sort.field;
    s.order = sort.order;
    s.lastRecord = lastSearch_->displayAfterLogin;
    s.latest = lastSearch_->inputs.recentCount;
    // Position and size are taken from the window as it is now.
    s.left = window_.pos().x();
    s.top = window_.pos().y();
    s.width = window_.width();
    s.height = window_.height();
    s.autoOpenSite = autoOpenSubscribed_;
    s.view = hooks_.view();
    s.recent = KeywordHistory(lastSearch_->keywordHistory).stored();
    return s;
}

void SessionController::applyUserSettings(const UserSettings& s)
{
    autoLogin_ = s.autoLogin;
    // The stored password is taken only with auto login on; otherwise the current one stays.
    if (autoLogin_)
        userPassword_ = s.password;
    SetMenuCheck(autoLoginAction_, autoLogin_);
    SetMenuCheck(newWindowAction_, s.newBrowser);
    hooks_.setSort(SortSetting{s.field, s.order}.normalised());
    lastSearch_->displayAfterLogin = s.lastRecord;
    lastSearch_->inputs.recentCount = s.latest;
    QPoint place(s.left, s.top);
    QSize size(s.width, s.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window saved on a wider screen must not open out of reach.
        const QRect desk = screen->geometry();
        // A saved point beyond the screen's width or height, such as x 2500 on a 1920-wide screen,
        // resets to (10, 140). Negative points are handled by the clamp below.
        if (place.x() > desk.width() || place.y() > desk.height())
            place = QPoint(10, 140);
        // Nor larger than the screen: a size of two billion pixels (a damaged or hostile settings
        // file) would cost gigabytes for the window's picture.
        const QRect free = screen->availableGeometry();
        size = size.boundedTo(free.size());
        // And wholly on the free area, so its bottom (the grid's last rows) is never cut off.
        place.setX(std::clamp(place.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
    }
    // The window is resized before it is moved, matching the clamped place computed for that size.
    window_.resize(size);
    window_.move(place);
    autoOpenSubscribed_ = s.autoOpenSite;
    lastSearch_->keywordHistory = s.recent;
    hooks_.setView(s.view);
}

void SessionController::loadUserSettings()
{
    const IniFile ini = Check(IniFile::load(settingsFile(programFolder_)));
    // A section with a malformed value changes nothing: the switch stops with its message.
    UserSettings s;
    // The current password is the default, so a section without one keeps it.
    s.password = userPassword_;
    Check(ReadUserSettings(ini, currentUser_, s));
    applyUserSettings(s);
}

Status SessionController::saveSettings()
{
    // The file on disk is loaded first and changed in place; a load failure returns before
    // anything is written.
    Result<IniFile> loaded = IniFile::load(settingsFile(programFolder_));
    if (!loaded.ok())
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    common_.lastUser = currentUser_;
    common_.lastDirectory = programFolder_;
    common_.browser = browserPath_;
    common_.write(ini);
    // With no current user, only the common settings are written.
    if (!currentUser_.isEmpty()) {
        if (Status st = WriteUserSettings(ini, currentUser_, collectUserSettings()); !st.ok())
            return st;
    }
    common_.writeAlwaysOnTop(ini);
    return ini.save();
}

}  // namespace varnelo
