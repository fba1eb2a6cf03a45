// Every dialog, opened as a person opens it over a collection with long names, shows its texts
// whole in the fonts this machine has: each label's, button's and drop-down's size hint fits
// inside its geometry, and the dialog is wide enough for its title. A new dialog is one more
// line in the table below.
#include "core/store/connection.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/bookmarkdialog.h"
#include "gui/dialogs/categoryeditordialog.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/exportdialog.h"
#include "gui/widgets/toolmenu.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Opens each dialog as a person would, over the session of this administrator whose bookmarks have
// long names, and checks that no text in it shows cut. checkNext queues a handler that lets layout
// settle and records the dialog's object name. The handler then collects cut texts on the dialog
// and on every tab page, expects none, and closes the dialog with the given closer. ShowWhole
// expects exactly the case's dialog to have been looked at. A case that meets another dialog first
// answers it with answerOnTheWay, queued before checkNext.
const QString kAdministrator = QStringLiteral("ADMINISTER");

// What of `widget` a person would find cut: empty when it shows whole.
QString CutText(const QWidget& widget)
{
    // The size hint is what the widget asks for; the current size is what layout gave it.
    const QSize hint = widget.sizeHint();
    const QSize has = widget.size();
    auto cut = [&](const QString& text) {
        return QStringLiteral("%1 \"%2\": %3x%4 in %5x%6")
            .arg(QString::fromLatin1(widget.metaObject()->className()), text)
            .arg(hint.width())
            .arg(hint.height())
            .arg(has.width())
            .arg(has.height());
    };
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return {};
        // A wrapped label may be narrower than its hint, so only its height is checked, against
        // what it needs at its actual width.
        if (label->wordWrap())
            return has.height() >= label->heightForWidth(has.width()) ? QString() : cut(label->text());
        // An unwrapped label needs both its hinted width and its hinted height.
        return has.width() >= hint.width() && has.height() >= hint.height() ? QString() : cut(label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return has.width() >= hint.width() && has.height() >= hint.height() ? QString() : cut(button->text());
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
        // Up to its widest, a drop-down shows its longest entry; beyond that its tip does.
        const int wanted = std::min(hint.width(), box->maximumWidth());
        if (has.width() < wanted)
            return cut(box->currentText());
        // An empty drop-down (index -1) is not required to have a tooltip.
        if (has.width() < hint.width() && box->currentIndex() >= 0 && box->toolTip() != box->currentText())
            return QStringLiteral("drop-down \"%1\" without its whole text as tip").arg(box->currentText());
        return {};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return has.width() >= group->minimumSizeHint().width() ? QString() : cut(group->title());
    return {};
}

QStringList CutTexts(const QDialog& dialog)
{
    QStringList cut;
    // Only widgets visible within the dialog are checked, so widgets on hidden tab pages are
    // caught by the page loop instead.
    for (const QWidget* w : dialog.findChildren<QWidget*>())
        if (w->isVisibleTo(&dialog))
            if (const QString what = CutText(*w); !what.isEmpty())
                cut << what;
    // The dialog must be at least as wide as the width TitleBarWidth gives for its title.
    if (dialog.width() < TitleBarWidth(dialog.windowTitle()))
        cut << QStringLiteral("title \"%1\" in %2 pixels").arg(dialog.windowTitle()).arg(dialog.width());
    return cut;
}

class DialogTexts;

struct DialogCase {
    const char* name;
    const char* dialog;  // the object name of the dialog looked at
    // Opens the dialog as a person does; `t.checkNext` answers it.
    std::function<void(DialogTexts& t)> open;
};

class DialogTexts : public WindowFixture, public ::testing::WithParamInterface<DialogCase> {
public:
    using Close = std::function<int(QDialog*)>;
    static int Reject(QDialog*) { return QDialog::Rejected; }
    template <class D>
    static Close Click(QPushButton* D::*button)
    {
        return [button](QDialog* d) {
            auto* dialog = qobject_cast<D*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return static_cast<int>(QDialog::Rejected);
            QTest::mouseClick(dialog->*button, Qt::LeftButton);
            return dialog->result();
        };
    }

    // The next dialog is looked at, then closed by `close`.
    void checkNext(Close close = Reject)
    {
        script.answerDialog([this, close](QDialog* d) {
            // Layout settles before sizes are measured, so pending resizes don't show as cut text.
            settle();
            looked.push_back(d->objectName());
            QStringList cut = CutTexts(*d);
            // Each page of a dialog with pages, too.
            for (QTabWidget* pages : d->findChildren<QTabWidget*>())
                for (int page = 0; page < pages->count(); ++page) {
                    // Each page is made current and settled before its texts are checked; the page
                    // first shown is thus checked twice.
                    pages->setCurrentIndex(page);
                    settle();
                    cut << CutTexts(*d);
                }
            EXPECT_TRUE(cut.isEmpty()) << d->objectName().toStdString() << " cuts: " << cut.join(u'\n').toStdString();
            return close(d);
        });
    }
    // Some other dialog on the way is answered by `answer`.
    void answerOnTheWay(std::function<int(QDialog*)> answer) { script.answerDialog(std::move(answer)); }
    // The administrator's session, its window at its first size.
    MainWindow& enter()
    {
        // Entering the session shows the window, then settles it at its first size.
        MainWindow& w = enterSession(kAdministrator);
        settle();
        return w;
    }
    // The window's first show, which asks for the administrator's password.
    void start() { showWindow(); }

    QStringList looked;

protected:
    void SetUp() override
    {
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // Each entry holds category|subcategory, split by section() into the two bound values.
        const QStringList places{
            QStringLiteral("Linux & Open Source|Distributions"),
            QStringLiteral("Linux & Open Source|Desktop environments"),
            QStringLiteral("Art, Photography, Image Editing and Printing|Raw Converters and Darkroom Tools")};
        for (const QString& place : places)
            ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                                  "mylevel) values (:u, :c, :s, 'Debian', 'https://www.debian.org/', "
                                                  "'A')"),
                                   {{QStringLiteral("u"), kAdministrator},
                                    {QStringLiteral("c"), place.section(u'|', 0, 0)},
                                    {QStringLiteral("s"), place.section(u'|', 1, 1)}})
                            .ok());
    }
};

const DialogCase kDialogs[] = {
    {"Login", "loginDialog",
     [](DialogTexts& t) {
         t.checkNext();
         t.start();
     }},
    {"AddBookmark", "bookmarkDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         // Cancel closes the bookmark dialog after it has been checked.
         t.checkNext(DialogTexts::Click(&BookmarkDialog::cancelButton));
         PartOf<QToolButton>(w, "addButton")->click();
     }},
    {"EditBookmark", "bookmarkDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         t.checkNext(DialogTexts::Click(&BookmarkDialog::cancelButton));
         PartOf<QToolButton>(w, "editButton")->click();
     }},
    {"NameInput", "nameDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         t.answerOnTheWay([](QDialog* d) {
             auto* bookmark = qobject_cast<BookmarkDialog*>(d);
             EXPECT_NE(bookmark, nullptr);
             if (!bookmark)
                 return static_cast<int>(QDialog::Rejected);
             // Add Subcategory opens the name dialog, which the queued checkNext then looks at;
             // Cancel then closes the bookmark dialog.
             bookmark->addSubcategoryButton->click();
             bookmark->cancelButton->click();
             return bookmark->result();
         });
         t.checkNext();
         PartOf<QToolButton>(w, "addButton")->click();
     }},
    {"Search", "searchDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         t.checkNext();
         PartOf<QToolButton>(w, "searchButton")->click();
     }},
    {"Export", "exportDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         t.checkNext(DialogTexts::Click(&ExportDialog::closeButton));
         ToolActionOf(w, "exportAction")->trigger();
     }},
    {"CategoryEditor", "categoryEditorDialog",
     [](DialogTexts& t) {
         MainWindow& w = t.enter();
         t.checkNext(DialogTexts::Click(&CategoryEditorDialog::closeButton));
         ToolActionOf(w, "categoryEditorAction")->trigger();
     }},
};

TEST_P(DialogTexts, ShowWhole)
{
    GetParam().open(*this);
    // Exactly one dialog, the case's own, must have been looked at.
    EXPECT_EQ(looked, QStringList{QString::fromLatin1(GetParam().dialog)});
}

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogTexts, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
