/*
 * Builds the main window under test from the fixture's environment, scripted answers, launcher and
 * registry, then drives it the way a person would: showing it, logging in through the login dialog
 * or entering a session directly. Login answers are queued in the script before the dialog they
 * answer appears, because the script hands them out in order. TearDown clears the application's
 * error handler and destroys the window, and only then checks that every queued answer was used.
 */
#include "support/windowfixture.h"

#include "gui/app/application.h"
#include "gui/dialogs/logindialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <QCoreApplication>
#include <QTest>

namespace varnelo::test {

MainWindow& WindowFixture::createWindow()
{
    // Unless a test asks for the very first start, a "newuser" value of "1" is written so the
    // window starts as on a later day; a value already present is left alone.
    const QString firstStartKey = QStringLiteral("software\\varnelo\\reg");
    if (!firstStart && !registry->readString(firstStartKey, QStringLiteral("newuser")))
        EXPECT_TRUE(registry->writeString(firstStartKey, QStringLiteral("newuser"), QStringLiteral("1")).ok());
    MainServices services;
    services.programFolder = env.programFolder();
    services.interaction = &script;
    services.launcher = windowLauncher;
    services.registry = registry.get();
    window_ = std::make_unique<MainWindow>(services);
    // The handler holds a raw pointer to the window, so destroyWindow must clear it before the
    // window goes.
    if (Application* app = Application::instance())
        app->setErrorHandler([w = window_.get()](const QString& message) { w->dialogs().handleError(message); });
    return *window_;
}

MainWindow& WindowFixture::showWindow()
{
    if (!window_)
        createWindow();
    window_->show();
    // Waits at most 50 rounds of up to 10 ms each for the first-show steps, stopping early once
    // they are done or the window has ended.
    for (int i = 0; i < 50 && !window_->firstStartDone() && !window_->ended(); ++i)
        settle(1);
    return *window_;
}

MainWindow& WindowFixture::enterSession(const QString& user, const std::function<void(MainWindow&)>& prepare,
                                        const QString& password)
{
    MainWindow& w = createWindow();
    w.skipFirstStart();  // no first-show login
    w.resize(318, 409);
    w.show();
    if (prepare)
        prepare(w);
    w.session().enterSessionOf(user, password);
    return w;
}

MainWindow& WindowFixture::logIn(const QString& user, const QString& password)
{
    // The first-show login dialog is queued to be cancelled before the window is shown, because
    // showing it brings that dialog up.
    cancelLogin();
    MainWindow& w = showWindow();
    pickUser(user, password);
    // What a test looks at begins with the session: the two login dialogs are not part of it.
    script.dialogs.clear();
    script.dialogOwnerTopmost.clear();
    return w;
}

void WindowFixture::pickUser(const QString& user, const QString& password)
{
    QComboBox* userBox = PartOf<QComboBox>(*window_, "userBox");
    // Matches the whole text without regard to case; -1 means no entry, and the assertion then
    // returns before anything is queued.
    const int entry = userBox->findText(user, Qt::MatchFixedString);
    ASSERT_GE(entry, 0) << "the user box has no " << user.toStdString();
    // Queued before the activation so the answer is waiting when the login dialog appears.
    answerLogin(password);
    userBox->setCurrentIndex(entry);
    emit userBox->activated(entry);
}

void WindowFixture::destroyWindow()
{
    if (Application* app = Application::instance())
        app->setErrorHandler({});
    window_.reset();
}

void WindowFixture::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void WindowFixture::answerLogin(const QString& password, bool autoLogin)
{
    script.answerDialog([password, autoLogin](QDialog* d) {
        auto* login = qobject_cast<LoginDialog*>(d);
        EXPECT_NE(login, nullptr) << "expected the login dialog";
        if (!login)
            return static_cast<int>(QDialog::Rejected);
        login->passwordEdit->setText(password);
        login->autoLoginBox->setChecked(autoLogin);
        return static_cast<int>(QDialog::Accepted);
    });
}

void WindowFixture::cancelLogin()
{
    script.answerDialog([](QDialog* d) {
        EXPECT_NE(qobject_cast<LoginDialog*>(d), nullptr) << "expected the login dialog";
        return static_cast<int>(QDialog::Rejected);
    });
}

void WindowFixture::TearDown()
{
    destroyWindow();
    script.verifyAllUsed();
}

QStringList ListedTitles(const QObject& w)
{
    QStringList out;
    // Rows are counted from the bookmark list's records but the titles are read from the grid's
    // model, so both must hold the same rows.
    for (int row = 0; row < BookmarkListOf(w)->recordCount(); ++row)
        out << BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title).data().toString();
    return out;
}

}  // namespace varnelo::test
