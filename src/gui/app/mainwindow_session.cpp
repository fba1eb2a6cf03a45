// The session: choosing a user, logging in, the logged-off state, and the user's settings.
#include "core/accounts/accounts.h"
#include "core/platform/programfolder.h"
#include "core/search/keywordhistory.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/logindialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

namespace varnelo {
namespace {

QString settingsFile(const QString& folder)
{
    return ProgramFolder(folder).settings();
}

// The recent list also carries bookmarks never visited (they sort last); a result made of
// only those is no list of recent visits.
bool HasVisitedRow(const ResultSet& list)
{
    const int time = list.columnIndex(schema::bookmark::kVisited);
    for (int row = 0; row < list.recordCount(); ++row)
        if (!list.valueAt(row, time).isNull())
            return true;
    return false;
}

QString loggedOffCaption()
{
    return QString::fromLatin1(kVersionLabel) + QStringLiteral("     Logoff");
}

}  // namespace

// The user switch: the outgoing user's settings are saved, the chosen user's read, and the
// user logs in, without a question when auto login is stored.
void MainWindow::switchUser()
{
    if (loggedIn()) {
        if (skipSaveOnce)
            skipSaveOnce = false;
        else
            Check(saveSettings());
    }
    setCommandsEnabled(false);
    currentUser = userBox->currentText().trimmed();
    if (currentUser.isEmpty())
        return;
    loadUserSettings();
    if (autoLogin && PasswordMatches(currentUser, userPassword)) {
        repaint();
        enterUserSession();
        return;
    }
    showLoginDialog();
}

bool MainWindow::PasswordMatches(const QString& user, const QString& password)
{
    return Check(varnelo::PasswordMatches(db, user, password));
}

void MainWindow::showLoginDialog()
{
    LoginDialog dialog(this, currentUser, autoLoginAction->isChecked());
    userBox->setEnabled(false);
    const int result = showModalDialog(&dialog);
    userBox->setEnabled(true);
    if (result != QDialog::Accepted) {
        setCommandsEnabled(false);
        enterLoggedOffState(false);
        return;
    }
    Check(db.open(ProgramFolder(programFolder).database()));
    userPassword = TypedPassword(dialog.passwordEdit->text());
    autoLogin = dialog.autoLoginBox->isChecked();
    setMenuCheck(autoLoginAction, autoLogin);
    if (!Check(CheckLogin(db, currentUser, dialog.passwordEdit->text()))) {
        pendingTitle.clear();
        setCommandsEnabled(false);
        services_.interaction->beep();
        showMessageAt(QStringLiteral("Invalid password,Please login again"), MessageKind::Error, -5, 80);
        enterLoggedOffState(true);
        return;
    }
    repaint();
    enterUserSession();
    if (!pendingTitle.isEmpty()) {
        // A page handed in while nobody was logged in: add it now, above everything else.
        const bool wasOnTop = alwaysOnTopAction->isChecked();
        if (!wasOnTop)
            toggleAlwaysOnTop();
        bringForward();
        addBookmark();
        pendingTitle.clear();
        if (!wasOnTop)
            toggleAlwaysOnTop();
    }
}

void MainWindow::enterLoggedOffState(bool emptyTrayMenu)
{
    setCaption(loggedOffCaption());
    repaint();
    userBox->setCurrentIndex(-1);
    subcategoryBar->hide();
    bookmarkGrid->hide();
    {
        const QSignalBlocker quiet(categoryTabs);
        categoryTabs->clear();
    }
    if (emptyTrayMenu)
        clearTrayMenu();
    bookmarkList->close();
}

void MainWindow::enterUserSession()
{
    setCommandsEnabled(true);
    rememberedCategory.clear();
    rememberedSubcategory.clear();
    rememberedTitle.clear();
    rememberedAddress.clear();
    fillCategoryTabs();
    bool resultShown = false;
    if (searchDialog->displayAfterLogin) {
        searchDialog->searchKind = SearchKind::Recent;
        openResultView();
        if (HasVisitedRow(*bookmarkList)) {
            const int result = addResultTab();
            {
                const QSignalBlocker quiet(categoryTabs);
                categoryTabs->setCurrentIndex(result);
            }
            subcategoryBar->hide();
            bookmarkGrid->show();
            bookmarkGrid->setFocus();
            bookmarkRowChanged();  // the status line names the result now that its tab is selected
            resultShown = true;
        }
    }
    if (!resultShown)
        selectRememberedCategory();
    buildTrayMenu();
    if (searchDialog->displayAfterLogin)
        fillTraySearchResult();
    if (autoOpenSubscribed)
        openSubscribed();
}

void MainWindow::reloadSession(bool skipSave)
{
    const QString user = currentUser;
    setCaption(loggedOffCaption());
    fillUserBox();
    selectUserEntry(user);
    if (skipSave)
        skipSaveOnce = true;
    switchUser();
}

// --- the user's settings -------------------------------------------------------------------------

UserSettings MainWindow::collectUserSettings() const
{
    UserSettings s;
    s.autoLogin = autoLogin;
    s.password = userPassword;
    s.newBrowser = newWindowAction->isChecked();
    s.field = sort.field;
    s.order = sort.order;
    s.lastRecord = searchDialog->displayAfterLogin;
    s.latest = searchDialog->inputs.recentCount;
    s.left = pos().x();
    s.top = pos().y();
    s.width = width();
    s.height = height();
    s.autoOpenSite = autoOpenSubscribed;
    s.view = view;
    s.recent = KeywordHistory(searchDialog->keywordHistory).stored();
    return s;
}

void MainWindow::applyUserSettings(const UserSettings& s)
{
    autoLogin = s.autoLogin;
    if (autoLogin)
        userPassword = s.password;
    setMenuCheck(autoLoginAction, autoLogin);
    setMenuCheck(newWindowAction, s.newBrowser);
    sort = SortSetting{s.field, s.order}.normalised();
    searchDialog->displayAfterLogin = s.lastRecord;
    searchDialog->inputs.recentCount = s.latest;
    QPoint place(s.left, s.top);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window saved on a wider screen must not open out of reach.
        const QRect desk = screen->geometry();
        if (place.x() > desk.width() || place.y() > desk.height())
            place = QPoint(10, 140);
    }
    resize(s.width, s.height);
    move(place);
    autoOpenSubscribed = s.autoOpenSite;
    view = s.view;
    searchDialog->keywordHistory = s.recent;
    applyViewSettings();
}

void MainWindow::loadUserSettings()
{
    const IniFile ini = Check(IniFile::load(settingsFile(programFolder)));
    // A section with a malformed value changes nothing: the switch stops with its message.
    UserSettings s;
    s.password = userPassword;
    Check(ReadUserSettings(ini, currentUser, s));
    applyUserSettings(s);
}

Status MainWindow::saveSettings()
{
    Result<IniFile> loaded = IniFile::load(settingsFile(programFolder));
    if (!loaded.ok())
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    common.lastUser = currentUser;
    common.lastDirectory = programFolder;
    common.browser = browserPath;
    common.write(ini);
    if (!currentUser.isEmpty()) {
        if (Status st = WriteUserSettings(ini, currentUser, collectUserSettings()); !st.ok())
            return st;
    }
    common.writeAlwaysOnTop(ini);
    return ini.save();
}

}  // namespace varnelo
