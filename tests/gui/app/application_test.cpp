// The program's last error guard: an error no command handled is shown over the window, and the
// program goes on.
#include "gui/app/application.h"

#include "gui/app/mainwindow.h"
#include "gui/widgets/commandguard.h"
#include "support/windowfixture.h"

#include <QPushButton>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

using ApplicationTest = WindowFixture;

// Guarded wraps the handler so that the error Check raises from the failing Status reaches the
// guard; each of the two clicks shows its own Ok-only error box at the frame origin plus (5, 55),
// the handler runs both times, and the window is not ended.
TEST_F(ApplicationTest, UnhandledErrorShowsAtFiveFiftyFiveAndTheProgramGoesOn)
{
    cancelLogin();
    MainWindow& w = showWindow();
    w.move(100, 200);
    QCoreApplication::processEvents();
    QPushButton trigger(&w);
    int clicks = 0;
    QObject::connect(&trigger, &QPushButton::clicked, &w, Guarded([&clicks] {
        ++clicks;
        Check(Status(makeError(QStringLiteral("near \"frm\": syntax error"))));
    }));
    // One scripted answer for each expected box.
    script.answerMessage();
    script.answerMessage();
    QTest::mouseClick(&trigger, Qt::LeftButton);
    QTest::mouseClick(&trigger, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("near \"frm\": syntax error"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 55));
    EXPECT_FALSE(w.ended());
}

}  // namespace
