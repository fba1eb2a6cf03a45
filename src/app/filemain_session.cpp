// The session: choosing a user, logging in, the logged-off state, and the user's settings.
#include "app/accounts.h"
#include "app/application.h"
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/dl.h"
#include "app/filemain.h"
#include "app/gridmenu.h"
#include "app/subcategorybar.h"
#include "search/fiel_query.h"
#include "store/resultset.h"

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
    // The folder is joined directly to the file name, so it has to end in "/", as programFolder
    // does.
    return folder + QString::fromLatin1(kSettingsFile);
}

// The recent list also carries bookmarks never visited (they sort last); a result made of
// only those is no list of recent visits.
bool HasVisitedRow(const ResultSet& list)
{
    // The column is looked up once. An empty list returns false, as does a list whose every mytime
    // value is null.
    const int time = list.columnIndex(QStringLiteral("mytime"));
    for (int row = 0; row < list.recordCount(); ++row)
        if (!list.valueAt(row, time).isNull())
            return true;
    return false;
}

QString loggedOffCaption()
{
    // With the current label this gives "V2.06     Logoff", that is, five spaces before the word.
    return QString::fromLatin1(kVersionLabel) + QStringLiteral("     Logoff");
}

}  // namespace

// The user switch: the outgoing user's settings are saved, the chosen user's read, and the
// user logs in, without a question when auto login is stored.
void Tjxqmr_main::ComboBox1Change()
{
    // Only a logged-in user is saved. A skipSaveOnce set by ReloadSession(true) suppresses exactly
    // one save and is reset here, so the next switch saves again.
    if (LoggedIn()) {
        if (skipSaveOnce)
            skipSaveOnce = false;
        else
            Check(SaveSettings());
    }
    // Commands are switched off first, so they stay off when the box is empty or the login is
    // declined.
    SetCommandsEnabled(false);
    currentUser = ComboBox1->currentText().trimmed();
    // An empty or blank entry, such as a cleared box, stops the switch here with nothing read.
    if (currentUser.isEmpty())
        return;
    LoadUserSettings();
    // Auto login checks the password held in the user's settings; if that check fails, the login
    // dialog is shown instead.
    if (autoLogin && PasswordMatches(currentUser, userPassword)) {
        repaint();
        EnterUserSession();
        return;
    }
    ShowLoginDialog();
}

bool Tjxqmr_main::PasswordMatches(const QString& user, const QString& password)
{
    // The qualified name calls the free function, which checks the password against connection A1,
    // instead of calling this method again.
    return Check(varnelo::PasswordMatches(A1, user, password));
}

void Tjxqmr_main::ShowLoginDialog()
{
    Tmydl dialog(this, currentUser, menu_auto->isChecked());
    // The user box stays disabled while the dialog is open, so the user cannot be switched during
    // a login.
    ComboBox1->setEnabled(false);
    const int result = ShowModalDialog(&dialog);
    ComboBox1->setEnabled(true);
    // A cancelled dialog leaves everyone logged off but keeps the tray menu.
    if (result != QDialog::Accepted) {
        SetCommandsEnabled(false);
        EnterLoggedOffState(false);
        return;
    }
    // The database is opened before the password check, because that check goes through A1.
    Check(A1.open(programFolder + QStringLiteral("database.mdb")));
    userPassword = dialog.Edit1->text().trimmed();
    // The password and the auto-login choice are stored and the menu check is updated before the
    // check, so they stay in place even when the password is wrong.
    autoLogin = dialog.CheckBox1->isChecked();
    SetMenuCheck(menu_auto, autoLogin);
    if (!PasswordMatches(currentUser, userPassword)) {
        pendingTitle.clear();
        SetCommandsEnabled(false);
        services_.interaction->beep();
        ShowMessageAt(QStringLiteral("Invalid password,Please login again"), MessageKind::Error, -5, 80);
        EnterLoggedOffState(true);
        return;
    }
    repaint();
    EnterUserSession();
    if (!pendingTitle.isEmpty()) {
        // A page handed in while nobody was logged in: add it now, above everything else.
        const bool wasOnTop = set_top->isChecked();
        // set_topClick is called once before the add and once after it, so a window that was
        // already topmost is left unchanged.
        if (!wasOnTop)
            set_topClick();
        BringForward();
        jxaddClick();
        // The pending page is cleared only after jxaddClick has run.
        pendingTitle.clear();
        if (!wasOnTop)
            set_topClick();
    }
}

void Tjxqmr_main::EnterLoggedOffState(bool emptyTrayMenu)
{
    SetCaption(loggedOffCaption());
    repaint();
    ComboBox1->setCurrentIndex(-1);
    PageScroller1->hide();
    myDBGrid->hide();
    {
        // Signals are blocked so that ShowCategory, the tabs' change handler, does not run while
        // the tabs are emptied.
        const QSignalBlocker quiet(Tab95);
        Tab95->clear();
    }
    if (emptyTrayMenu)
        ClearTrayMenu();
    urlQuery->close();
}

void Tjxqmr_main::EnterUserSession()
{
    SetCommandsEnabled(true);
    // The previous user's remembered category, subcategory, title and address are cleared before
    // the tabs are filled.
    rememberedCategory.clear();
    rememberedSubcategory.clear();
    rememberedTitle.clear();
    rememberedAddress.clear();
    FillCategoryTabs();
    bool resultShown = false;
    // The recent list replaces the remembered category only when at least one of its rows has a
    // visit time; otherwise SelectRememberedCategory runs.
    if (myquery->displayAfterLogin) {
        myquery->searchKind = SearchKind::Recent;
        OpenResultView();
        if (HasVisitedRow(*urlQuery)) {
            const int result = AddResultTab();
            {
                // The change handler is blocked so that it cannot replace the result view; the
                // grid is shown and the status is refreshed by hand instead.
                const QSignalBlocker quiet(Tab95);
                Tab95->setCurrentIndex(result);
            }
            PageScroller1->hide();
            myDBGrid->show();
            myDBGrid->setFocus();
            urlDataSourceDataChange();  // the status line names the result now that its tab is selected
            resultShown = true;
        }
    }
    if (!resultShown)
        SelectRememberedCategory();
    BuildTrayMenu();
    // The result submenu is filled after BuildTrayMenu has rebuilt the tray menu that holds it.
    if (myquery->displayAfterLogin)
        FillTraySearchResult();
    if (autoOpenSubscribed)
        dz_menuClick();
}

void Tjxqmr_main::ReloadSession(bool skipSave)
{
    // The user is copied and selected again in the refilled box; ComboBox1Change then saves and
    // logs in as it does on any switch.
    const QString user = currentUser;
    SetCaption(loggedOffCaption());
    FillUserBox();
    SelectUserEntry(user);
    if (skipSave)
        skipSaveOnce = true;
    ComboBox1Change();
}

// --- the user's settings -------------------------------------------------------------------------

UserSettings Tjxqmr_main::CollectUserSettings() const
{
    UserSettings s;
    s.autoLogin = autoLogin;
    s.password = userPassword;
    s.newBrowser = menu_isnewwindow->isChecked();
    s.field = sort.field;
    s.order = sort.order;
    s.lastRecord = myquery->displayAfterLogin;
    s.latest = myquery->inputs.recentCount;
    s.left = pos().x();
    s.top = pos().y();
    s.width = width();
    s.height = height();
    s.autoOpenSite = autoOpenSubscribed;
    s.view = view;
    // Only the first five keywords are kept, or fewer when the history is shorter.
    s.recent = myquery->keywordHistory.mid(0, 5);
    return s;
}

void Tjxqmr_main::ApplyUserSettings(const UserSettings& s)
{
    autoLogin = s.autoLogin;
    // The stored password is taken only when auto login is on; otherwise the password already in
    // memory stays.
    if (autoLogin)
        userPassword = s.password;
    SetMenuCheck(menu_auto, autoLogin);
    SetMenuCheck(menu_isnewwindow, s.newBrowser);
    sort = SortSetting{s.field, s.order}.normalised();
    myquery->displayAfterLogin = s.lastRecord;
    myquery->inputs.recentCount = s.latest;
    QPoint place(s.left, s.top);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window saved on a wider screen must not open out of reach.
        const QRect desk = screen->geometry();
        // Only coordinates past the right or bottom edge are reset. For example, a left of 2500 on
        // a screen 1920 wide moves the window to (10, 140).
        if (place.x() > desk.width() || place.y() > desk.height())
            place = QPoint(10, 140);
    }
    resize(s.width, s.height);
    move(place);
    autoOpenSubscribed = s.autoOpenSite;
    view = s.view;
    myquery->keywordHistory = s.recent;
    // The view settings are applied last, after view has been replaced.
    ApplyViewSettings();
}

void Tjxqmr_main::LoadUserSettings()
{
    const IniFile ini = Check(IniFile::load(settingsFile(programFolder)));
    // A section with a malformed value changes nothing: the switch stops with its message.
    UserSettings s;
    // The settings start as defaults, with only the password filled in from memory, and the user's
    // section is read over them.
    s.password = userPassword;
    Check(ReadUserSettings(ini, currentUser, s));
    ApplyUserSettings(s);
}

Status Tjxqmr_main::SaveSettings()
{
    Result<IniFile> loaded = IniFile::load(settingsFile(programFolder));
    // A failed load returns its error before anything is written, and the caller decides how to
    // report it.
    if (!loaded.ok())
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    common.lastUser = currentUser;
    common.lastDirectory = programFolder;
    common.browser = browserPath;
    common.write(ini);
    // The common settings are always written, but a user's section only while a user is chosen;
    // always-on-top is written last, just before the file is saved.
    if (!currentUser.isEmpty()) {
        if (Status st = WriteUserSettings(ini, currentUser, CollectUserSettings()); !st.ok())
            return st;
    }
    common.writeAlwaysOnTop(ini);
    return ini.save();
}

}  // namespace varnelo
