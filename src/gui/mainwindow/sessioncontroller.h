#pragma once
// The session: the user box, the user switch, the login, the logged-off state, and the
// user's and the common settings. It knows who is logged in from its own state.
#include "core/search/listqueries.h"
#include "core/settings/commonsettings.h"
#include "core/settings/usersettings.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QWidget;

namespace varnelo {

class Connection;
class DialogHost;
class ResultSet;
struct LastSearch;

// What the session asks of the other parts of the window; the window wires them.
struct SessionHooks {
    std::function<void(bool)> setCommandsEnabled;
    std::function<void(const QString&)> setCaption;
    // Nobody logged in: tabs, bar, grid and list cleared.
    std::function<void()> clearLibrary;
    // A user logged in: the tabs filled, the recent result or the remembered category shown;
    // says whether the recent result is shown.
    std::function<bool()> showLibrary;
    // A session handed over: the tabs filled and the remembered (or first) category shown.
    std::function<void()> showRememberedPlace;
    std::function<void()> buildTray;
    std::function<void()> clearTray;
    std::function<void()> fillTraySearchResult;
    std::function<void()> openSubscribed;
    // A page handed in while nobody was logged in is added once somebody is.
    std::function<void()> addPendingBookmark;
    std::function<SortSetting()> sort;
    std::function<void(const SortSetting&)> setSort;
    std::function<ViewSettings()> view;
    std::function<void(const ViewSettings&)> setView;
};

class SessionController : public QObject {
    Q_OBJECT
public:
    SessionController(QWidget& window, DialogHost& dialogs, Connection& db, const QString& programFolder,
                      QObject* parent = nullptr);

    void setHooks(SessionHooks hooks) { hooks_ = std::move(hooks); }
    // The parts created after the session: the search dialog keeps criteria the settings hold;
    // the menu checks of auto login and of the new browser window.
    void setLastSearch(LastSearch* last) { lastSearch_ = last; }
    void setMenuActions(QAction* autoLoginAction, QAction* newWindowAction);

    // The user box, made in the window's top panel.
    QComboBox* createUserBox(QWidget* parent);
    QComboBox* userBox() const { return userBox_; }

    bool loggedIn() const { return loggedIn_; }
    const QString& currentUser() const { return currentUser_; }
    const QString& password() const { return userPassword_; }
    bool autoLogin() const { return autoLogin_; }
    // "Auto browse all subscribed sites" after login.
    bool autoOpenSubscribed() const { return autoOpenSubscribed_; }
    void setAutoOpenSubscribed(bool on) { autoOpenSubscribed_ = on; }
    const QString& programFolder() const { return programFolder_; }
    const QString& browserPath() const { return browserPath_; }
    void setBrowserPath(const QString& path) { browserPath_ = path; }
    CommonSettings& common() { return common_; }
    const CommonSettings& common() const { return common_; }
    // A page handed in to be added (title and address), kept until somebody logs in.
    QString pendingTitle, pendingAddress;

    // Enters the user's session as a login does, but without the login dialog and without
    // reading the user's settings: for a hand-over and for tests.
    void enterSessionOf(const QString& user, const QString& password = {});
    // The user's categories changed under the window: the session commands on, the tabs filled
    // with the remembered (or first) category shown, and the tray menu built anew.
    void showChangedCategories();

    void fillUserBox();
    void selectUserEntry(const QString& user);
    // The user switch: the outgoing user's settings are saved, the chosen user's read, and
    // the user logs in, without a question when auto login is stored.
    void switchUser();
    void showLoginDialog();
    void enterUserSession();
    // Nobody logged in: caption, user box, tabs, bar, grid and list cleared.
    void enterLoggedOffState(bool emptyTrayMenu);
    void reloadSession(bool skipSave);
    bool passwordMatches(const QString& user, const QString& password);
    void toggleAutoLogin();
    // What the user dialog changed of the logged-in user's own entry.
    void setPassword(const QString& password) { userPassword_ = password; }
    void setAutoLogin(bool on);

    // The common settings: false when the file could not be read (the error is shown).
    bool loadCommonSettings();
    void loadUserSettings();
    UserSettings collectUserSettings() const;
    void applyUserSettings(const UserSettings& settings);
    Status saveSettings();

private:
    QWidget& window_;
    DialogHost& dialogs_;
    Connection& db_;
    SessionHooks hooks_;
    LastSearch* lastSearch_ = nullptr;
    QAction* autoLoginAction_ = nullptr;
    QAction* newWindowAction_ = nullptr;
    QComboBox* userBox_ = nullptr;
    ResultSet* userTable_ = nullptr;

    QString programFolder_;
    QString currentUser_;
    QString userPassword_;
    QString browserPath_;
    CommonSettings common_;
    bool loggedIn_ = false;
    bool autoLogin_ = false;
    bool autoOpenSubscribed_ = false;
    bool skipSaveOnce_ = false;
};

}  // namespace varnelo
