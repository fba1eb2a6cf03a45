// The dialog host over the real window: where boxes and dialogs stand, and the window's stay-on-top
// state lifted while one is up.
#include "gui/app/mainwindow.h"
#include "gui/dialogs/nameinputdialog.h"
#include "support/windowfixture.h"

#include <QLineEdit>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

using DialogHostTest = WindowFixture;

// Tests for the window's dialog host over a real main window whose login was cancelled. While a
// box or a modal dialog is up, the window is not topmost for its owner and dialogShown is true;
// both return to their earlier state after it closes. The script records whether the owner was
// topmost for each box and dialog; the first dialog entry is the login. A dialog opened from
// inside another must leave the outer one shown and the window not topmost until the outer one
// closes.
TEST_F(DialogHostTest, AlwaysOnTopIsLiftedWhileABoxOrDialogIsUp)
{
    cancelLogin();
    MainWindow& w = showWindow();
    ToolActionOf(w, "alwaysOnTopAction")->trigger();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(ToolActionOf(w, "alwaysOnTopAction")->isChecked());
    EXPECT_FALSE(ToolActionOf(w, "alwaysOnTopAction")->icon().isNull());

    script.answerMessage();
    w.dialogs().showMessageAt(QStringLiteral("hello"), MessageKind::Information, 10, 20);
    script.answerDialog([&w](QDialog*) {
        EXPECT_TRUE(w.dialogs().dialogShown());
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(w.dialogs().showModalDialog(PartOf<NameInputDialog>(w, "nameDialog")), QDialog::Accepted);
    ASSERT_EQ(script.boxes.size(), 1u);
    // The box's owner was not topmost while it showed, though the window was set to stay on top.
    EXPECT_FALSE(script.boxes[0].ownerTopmost);
    ASSERT_EQ(script.dialogOwnerTopmost.size(), 2u);  // the login, then this dialog
    EXPECT_FALSE(script.dialogOwnerTopmost[1]);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.dialogs().dialogShown());
}

// A box or dialog over a dialog must not bring the window back above the dialog when it closes.
TEST_F(DialogHostTest, ADialogOverADialogLeavesTheOuterOneShownAndAboveTheWindow)
{
    cancelLogin();
    MainWindow& w = showWindow();
    ToolActionOf(w, "alwaysOnTopAction")->trigger();
    auto* inner = new QDialog(&w);
    bool onTopAfterInner = true;
    bool shownAfterInner = false;
    script.answerDialog([&](QDialog*) {
        script.answerMessage();
        w.dialogs().showMessageAt(QStringLiteral("inner box"), MessageKind::Information, 0, 0);
        script.answerDialog([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
        w.dialogs().showModalDialog(inner);
        // Read after the inner dialog closed while the outer is still up: the window must still
        // not be topmost.
        onTopAfterInner = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        shownAfterInner = w.dialogs().dialogShown();
        return static_cast<int>(QDialog::Accepted);
    });
    w.dialogs().showModalDialog(PartOf<NameInputDialog>(w, "nameDialog"));
    EXPECT_FALSE(onTopAfterInner);
    EXPECT_TRUE(shownAfterInner);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.dialogs().dialogShown());
}

TEST_F(DialogHostTest, OneLineDialogStandsBelowTheMainWindowTop)
{
    cancelLogin();
    MainWindow& w = showWindow();
    // Events are processed so the move is applied before frameGeometry is read.
    w.move(300, 100);
    QCoreApplication::processEvents();
    PartOf<NameInputDialog>(w, "nameDialog")->setWindowTitle(QStringLiteral("Rename Subcategory"));
    script.answerDialog([&w](QDialog* d) {
        auto* diag = static_cast<NameInputDialog*>(d);
        EXPECT_EQ(diag->frameGeometry().top(), w.frameGeometry().top() + 110);
        // Centred horizontally: e.g. a window at left 300 that is 800 wide and a dialog 400 wide
        // put the dialog at 300 + 200 = 500.
        EXPECT_EQ(diag->frameGeometry().left(),
                  w.frameGeometry().left() + (w.frameGeometry().width() - diag->frameGeometry().width()) / 2);
        // The text is typed key by key, and must still be in the field after Accept.
        QTest::keyClicks(diag->nameEdit, QStringLiteral("Tom & Jerry"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(w.dialogs().showModalDialog(PartOf<NameInputDialog>(w, "nameDialog")), QDialog::Accepted);
    EXPECT_EQ(PartOf<NameInputDialog>(w, "nameDialog")->nameEdit->text(), QStringLiteral("Tom & Jerry"));
}

}  // namespace
