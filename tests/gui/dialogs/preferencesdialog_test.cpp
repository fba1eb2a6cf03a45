/*
 * Tests the Preferences dialog over a real window, database and settings file. Each test writes
 * the administrator's settings and logs in through the login dialog so they are read. It then
 * opens the dialog from the tool menu through a queued handler that works its pages and ends it
 * with Close or Apply, and checks the window, its grid and the file on disk. Close throws the
 * edits away and leaves the file byte for byte as it was. Apply carries the edits into the window
 * and saves them, clamping values out of range and keeping only italic for the subcategory
 * buttons.
 */
#include "gui/dialogs/preferencesdialog.h"

#include "core/platform/inifile.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/viewlook.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

const QString kAdmin = QStringLiteral("ADMINISTER");

class Preferences : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    // Adds one bookmark of the administrator under News and Daily, with the address derived from
    // the title, so the grid has rows to show.
    void add(const QString& title, const QString& rating, int visits = 0)
    {
        AddBookmark(db, {.user = kAdmin,
                         .category = QStringLiteral("News"),
                         .subcategory = QStringLiteral("Daily"),
                         .title = title,
                         .address = AddressOf(title),
                         .rating = rating,
                         .visits = visits});
    }

    // Logs the administrator in through the login dialog, so that his settings are read.
    MainWindow& logInWith(const QByteArray& settingsFile = {})
    {
        // An empty argument leaves the settings file as it is, so a second login reads what the
        // first session wrote.
        if (!settingsFile.isEmpty())
            TestEnvironment::writeFile(env.settingsFile(), settingsFile);
        // The login is answered with an empty password.
        answerLogin(QString());
        return showWindow();
    }

    // Opens "Preferences" from the tool menu; `edit` works the dialog and its button ends it.
    void openPreferences(MainWindow& w, const std::function<void(PreferencesDialog&)>& edit, const char* button)
    {
        // The handler checks that the dialog opens on its first page, runs edit, clicks the named
        // button and returns the dialog's result. A dialog of another type is rejected at once.
        script.answerDialog([edit, button](QDialog* d) {
            auto* dialog = qobject_cast<PreferencesDialog*>(d);
            EXPECT_NE(dialog, nullptr) << "expected the preferences dialog";
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->pages->currentIndex(), 0);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
            if (edit)
                edit(*dialog);
            PartOf<QPushButton>(*dialog, button)->click();
            return dialog->result();
        });
        ToolActionOf(w, "preferencesAction")->trigger();
    }

    QString saved(const QString& key, const QString& section = kAdmin) const
    {
        return IniFile::load(env.settingsFile()).value().readString(section, key, QStringLiteral("<none>"));
    }

    Connection db;
};

TEST_F(Preferences, CloseLeavesTheWindowAndTheSettingsFileUntouched)
{
    add(QStringLiteral("a"), QStringLiteral("A"));
    MainWindow& w = logInWith("[ADMINISTER]\ngrid.c=clwindow\nfield=name\norder=asc\n");
    PartOf<QToolButton>(w, "exitButton")->click();  // a file as the program writes it
    // The second login starts the comparison from the file the first session left behind when it
    // exited.
    destroyWindow();
    MainWindow& again = logInWith();
    const QByteArray before = TestEnvironment::readFile(env.settingsFile());
    const ViewSettings view = again.library().view();

    // Answers for the font dialog and the two colour dialogs, taken in the order their buttons are
    // clicked.
    script.answerFont(QFont(QStringLiteral("Courier"), 20));
    script.answerColor(QColor(Qt::green));
    script.answerColor(QColor(Qt::red));
    openPreferences(
        again,
        [](PreferencesDialog& d) {
            PartOf<QToolButton>(d, "titleFontButton")->click();
            PartOf<QToolButton>(d, "titleFontColourButton")->click();
            PartOf<QToolButton>(d, "gridColourButton")->click();
            // The sample shows the new font at once, yet Close discards it.
            EXPECT_EQ(d.titleSample->font().family(), QStringLiteral("Courier"));
            d.contentColumnBox->click();
            d.sortByVisitsButton->click();
            d.rowSpacingBox->setCurrentIndex(0);
        },
        "closeButton");

    // After Close, the view, the sort by name and the hidden content column are all as before, and
    // the file is unchanged.
    EXPECT_EQ(again.library().view(), view);
    EXPECT_EQ(again.library().sort().field, QStringLiteral("name"));
    EXPECT_TRUE(BookmarkGridOf(again)->isColumnHidden(BookmarkTableModel::Content));
    EXPECT_EQ(TestEnvironment::readFile(env.settingsFile()), before);
}

TEST_F(Preferences, LoadsEveryPageFromTheWindowsState)
{
    script.answerMessage(QMessageBox::No);  // "auto open site": the question after login
    // Keys map to controls as follows. field=number is the sort by visits and grid=2 is Narrow
    // spacing. last record and latest are the recent-after-login box and its count, and auto open
    // site is the subscribed box. exist icon=0 unchecks the band box and IE bookmarks number sets
    // its count. b_width and b_number are the tray values.
    MainWindow& w = logInWith("[common]\nexist icon=0\nIE bookmarks number=25\n"
                              "[ADMINISTER]\nfield=number\norder=asc\ngrid=2\nlast record=1\nlatest=7\n"
                              "auto open site=1\nnote=1\nb_width=60\nb_number=9\ncontent.v=1\ncontent.w=300\n"
                              "des.v=0\ndes.w=444\nlevel.n=Serif\nlevel.s=13\nlevel.c=clRed\nsubcategory.l=0\n"
                              "tool.c=$00112233\n");
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            EXPECT_TRUE(d.sortByVisitsButton->isChecked());
            EXPECT_TRUE(d.ascendingButton->isChecked());
            EXPECT_EQ(d.rowSpacingBox->currentText(), QStringLiteral("Narrow"));
            EXPECT_TRUE(d.recentAfterLoginBox->isChecked());
            EXPECT_EQ(d.recentCountBox->value(), 7);
            EXPECT_TRUE(d.openSubscribedBox->isChecked());
            EXPECT_FALSE(d.keepBandResultsBox->isChecked());
            EXPECT_EQ(d.bandCountBox->value(), 25);
            EXPECT_TRUE(d.noteHintBox->isChecked());
            EXPECT_EQ(d.trayTitleWidthBox->value(), 60);
            EXPECT_EQ(d.trayEntriesBox->value(), 9);
            EXPECT_TRUE(d.contentWidthBox->isEnabled());
            EXPECT_EQ(d.contentWidthBox->value(), 300);
            EXPECT_FALSE(d.descriptionWidthBox->isEnabled());
            EXPECT_EQ(d.descriptionWidthBox->value(), 200);  // hidden: the usual width, not the stored one
            // The title column is always shown, so its box is checked and cannot be unchecked.
            EXPECT_TRUE(d.titleColumnBox->isChecked());
            EXPECT_FALSE(d.titleColumnBox->isEnabled());
            EXPECT_EQ(d.ratingSample->font().family(), QStringLiteral("Serif"));
            EXPECT_EQ(d.ratingSample->font().pointSize(), 13);
            // level.c=clRed gives the rating sample red text.
            EXPECT_EQ(d.ratingSample->palette().color(QPalette::Text), QColor(Qt::red));
            EXPECT_FALSE(d.barSample->font().italic());
            // tool.c holds the colour with red in the lowest byte: $00112233 gives red 0x33, green
            // 0x22 and blue 0x11.
            EXPECT_EQ(d.panelSwatch->palette().color(QPalette::Window), QColor(0x33, 0x22, 0x11));
        },
        "closeButton");
}

TEST_F(Preferences, UncheckingTheRatingHidesItsColumnAndItsBoxShows40WhenReopened)
{
    add(QStringLiteral("a"), QStringLiteral("A"));
    MainWindow& w = logInWith("[ADMINISTER]\nrating.w=77\n");
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            EXPECT_EQ(d.ratingWidthBox->value(), 77);
            // Unchecking a column disables its width box; checking one enables it.
            d.ratingColumnBox->click();
            EXPECT_FALSE(d.ratingWidthBox->isEnabled());
            d.contentColumnBox->click();
            EXPECT_TRUE(d.contentWidthBox->isEnabled());
        },
        "applyButton");
    EXPECT_TRUE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Rating));
    EXPECT_FALSE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Content));
    // Visibility is saved as "0" or "1" under the column's .v key.
    EXPECT_EQ(saved(QStringLiteral("rating.v")), QStringLiteral("0"));
    EXPECT_EQ(saved(QStringLiteral("content.v")), QStringLiteral("1"));

    openPreferences(
        w,
        [](PreferencesDialog& d) {
            EXPECT_FALSE(d.ratingColumnBox->isChecked());
            EXPECT_FALSE(d.ratingWidthBox->isEnabled());
            // Reopened, a hidden column's width box shows 40 rather than the stored 77, just as
            // the description box showed 200 in the load test.
            EXPECT_EQ(d.ratingWidthBox->value(), 40);
        },
        "closeButton");
}

// Lines between the columns come and go with the address and description columns.
TEST_F(Preferences, ColumnLinesFollowTheAddressAndDescriptionColumns)
{
    add(QStringLiteral("a"), QStringLiteral("A"));
    MainWindow& w = logInWith();
    // With the default columns no lines are drawn. The first click shows the description column
    // and the lines appear; the second hides it and they go.
    EXPECT_FALSE(BookmarkGridOf(w)->drawsColumnLines());
    openPreferences(
        w, [](PreferencesDialog& d) { d.descriptionColumnBox->click(); }, "applyButton");
    EXPECT_TRUE(BookmarkGridOf(w)->drawsColumnLines());
    openPreferences(
        w, [](PreferencesDialog& d) { d.descriptionColumnBox->click(); }, "applyButton");
    EXPECT_FALSE(BookmarkGridOf(w)->drawsColumnLines());
}

// Values a damaged or hand-edited file holds are shown and saved as the nearest the dialog allows;
// a font this computer lacks keeps its name.
TEST_F(Preferences, ValuesOutOfRangeShowAndSaveAsTheNearerBound)
{
    // Each value lies outside its control's range. 900 is above the title width's 800, 5 is below
    // the rating width's 20, and 1000 is above the tray width's 300. 0 and -3 are below the
    // counts' 1, and grid=7 is no known spacing, so it shows as Normal.
    MainWindow& w = logInWith("[ADMINISTER]\ntitle.w=900\nrating.w=5\nb_width=1000\nb_number=0\nlatest=-3\n"
                              "site.n=No Such Family On This Computer\ngrid=7\n");
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            EXPECT_EQ(d.titleWidthBox->value(), 800);
            EXPECT_EQ(d.ratingWidthBox->value(), 20);
            EXPECT_EQ(d.trayTitleWidthBox->value(), 300);
            EXPECT_EQ(d.trayEntriesBox->value(), 1);
            EXPECT_EQ(d.recentCountBox->value(), 1);
            EXPECT_EQ(d.rowSpacingBox->currentText(), QStringLiteral("Normal"));
        },
        "applyButton");
    EXPECT_EQ(saved(QStringLiteral("title.w")), QStringLiteral("800"));
    EXPECT_EQ(saved(QStringLiteral("rating.w")), QStringLiteral("20"));
    EXPECT_EQ(saved(QStringLiteral("b_width")), QStringLiteral("300"));
    EXPECT_EQ(saved(QStringLiteral("b_number")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("latest")), QStringLiteral("1"));
    // Normal is saved as 1, so the unknown 7 is replaced rather than kept.
    EXPECT_EQ(saved(QStringLiteral("grid")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("site.n")), QStringLiteral("No Such Family On This Computer"));
    // The clamped width also reaches the grid's title column.
    EXPECT_EQ(BookmarkGridOf(w)->columnWidth(BookmarkTableModel::Title), 800);
}

// Describes one font choice for the subcategory buttons and the value subcategory.l must hold
// after Apply.
struct BarStyleCase {
    const char* name;
    bool bold, italic;
    const char* stored;  // "subcategory.l"
};

class BarFontStyle : public Preferences, public ::testing::WithParamInterface<BarStyleCase> {};

// The subcategory buttons keep italic or upright; every other style is dropped.
TEST_P(BarFontStyle, KeepsOnlyItalic)
{
    add(QStringLiteral("a"), QStringLiteral("A"));
    MainWindow& w = logInWith("[ADMINISTER]\nsubcategory.l=0\n");
    QFont chosen(QStringLiteral("Serif"), 14);
    // Bold is set in every case, to show that it is dropped whether or not italic comes with it.
    chosen.setBold(GetParam().bold);
    chosen.setItalic(GetParam().italic);
    script.answerFont(chosen);
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            PartOf<QToolButton>(d, "barFontButton")->click();
            // The sample loses bold as soon as the font is chosen.
            EXPECT_FALSE(d.barSample->font().bold());
        },
        "applyButton");
    EXPECT_EQ(w.library().view().barItalic, GetParam().italic);
    EXPECT_EQ(w.library().view().barFont.name, QStringLiteral("Serif"));
    EXPECT_EQ(w.library().view().barFont.pointSize, 14);
    // Italic is saved as "1" and upright as "0".
    EXPECT_EQ(saved(QStringLiteral("subcategory.l")), QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(SubcategoryBarOf(w)->button(0)->font().italic(), GetParam().italic);
    EXPECT_FALSE(SubcategoryBarOf(w)->button(0)->font().bold());
}

INSTANTIATE_TEST_SUITE_P(Styles, BarFontStyle,
                         ::testing::Values(BarStyleCase{"BoldAndItalic", true, true, "1"},
                                           BarStyleCase{"BoldAlone", true, false, "0"}),
                         [](const ::testing::TestParamInfo<BarStyleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Preferences, SortChangeReordersTheGridAndIsWhatTheGridMenuShows)
{
    // The ratings are AAA, A and AA for the titles banana, apple and cherry. With no settings, the
    // grid lists them by rating from AAA down.
    add(QStringLiteral("banana"), QStringLiteral("AAA"));
    add(QStringLiteral("apple"), QStringLiteral("A"));
    add(QStringLiteral("cherry"), QStringLiteral("AA"));
    MainWindow& w = logInWith();
    EXPECT_EQ(ListedTitles(w),
              (QStringList{QStringLiteral("banana"), QStringLiteral("cherry"), QStringLiteral("apple")}));
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            d.sortByTitleButton->click();
            d.ascendingButton->click();
        },
        "applyButton");
    EXPECT_EQ(ListedTitles(w),
              (QStringList{QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("cherry")}));
    // Emitting aboutToShow makes the menu set its checks from the current sort, as opening it
    // would.
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_TRUE(GridMenuOf(w)->sortByTitleAction->isChecked());
    EXPECT_TRUE(GridMenuOf(w)->ascendingAction->isChecked());
    // Sorting by title saves field "name"; the visits sort is stored as "number", as the load test
    // shows.
    EXPECT_EQ(saved(QStringLiteral("field")), QStringLiteral("name"));
    EXPECT_EQ(saved(QStringLiteral("order")), QStringLiteral("asc"));
    // The category and subcategory shown before stay shown.
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
}

// Fonts, colours and the values of the "Other" and "Menu" pages reach the window, its parts and the file.
TEST_F(Preferences, ApplyCarriesFontsColoursAndTheOtherPagesIntoTheWindowAndTheFile)
{
    add(QStringLiteral("a"), QStringLiteral("A"));
    MainWindow& w = logInWith();
    // Queued answers in click order: a font for the active tab, its colour, a cancelled grid
    // colour and the marked colour.
    script.answerFont(QFont(QStringLiteral("Serif"), 15));
    script.answerColor(QColor(0x10, 0x20, 0x30));
    script.answerColor(std::nullopt);  // cancelled: the swatch keeps its colour
    script.answerColor(QColor(0x40, 0x50, 0x60));
    openPreferences(
        w,
        [](PreferencesDialog& d) {
            PartOf<QToolButton>(d, "activeTabFontButton")->click();
            PartOf<QToolButton>(d, "activeTabFontColourButton")->click();
            PartOf<QToolButton>(d, "gridColourButton")->click();
            PartOf<QToolButton>(d, "markedColourButton")->click();
            // Each click toggles its box from the default of an empty file; the checks below show
            // the resulting states.
            d.openSubscribedBox->click();
            d.keepBandResultsBox->click();
            d.bandCountBox->setValue(30);
            d.recentAfterLoginBox->click();
            d.recentCountBox->setValue(12);
            d.trayEntriesBox->setValue(3);
            d.trayTitleWidthBox->setValue(20);
            d.noteHintBox->click();
            d.rowSpacingBox->setCurrentIndex(0);
        },
        "applyButton");
    const ViewSettings& v = w.library().view();
    EXPECT_EQ(v.activeTabFont.name, QStringLiteral("Serif"));
    EXPECT_EQ(v.activeTabFont.pointSize, 15);
    // QColor(0x10, 0x20, 0x30) is stored with red lowest as 0x00302010 and written to the file as
    // "$00302010".
    EXPECT_EQ(v.activeTabFont.colour, 0x00302010u);
    // The cancelled dialog left the grid colour at its default, which is saved under its name,
    // clWindow.
    EXPECT_EQ(v.gridColour, ViewSettings().gridColour);
    EXPECT_EQ(v.markColour, 0x00605040u);
    // Row spacing index 0 is Wide, which gives the grid a 19 pixel font.
    EXPECT_EQ(BookmarkGridOf(w)->font().pixelSize(), 19);  // "Wide"
    EXPECT_TRUE(w.session().autoOpenSubscribed());
    // Toggling the band results box clears existIcon. It is saved as "exist icon=0" in the common
    // section, together with the band count.
    EXPECT_FALSE(w.session().common().existIcon);
    // The recent-after-login box sets displayAfterLogin of the last search.
    EXPECT_TRUE(w.commandContext().lastSearch().displayAfterLogin);
    EXPECT_EQ(saved(QStringLiteral("active.n")), QStringLiteral("Serif"));
    EXPECT_EQ(saved(QStringLiteral("active.c")), QStringLiteral("$00302010"));
    EXPECT_EQ(saved(QStringLiteral("grid.c")), QStringLiteral("clWindow"));
    EXPECT_EQ(saved(QStringLiteral("auto open site")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("last record")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("latest")), QStringLiteral("12"));
    EXPECT_EQ(saved(QStringLiteral("note")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("b_number")), QStringLiteral("3"));
    EXPECT_EQ(saved(QStringLiteral("b_width")), QStringLiteral("20"));
    EXPECT_EQ(saved(QStringLiteral("grid")), QStringLiteral("0"));
    EXPECT_EQ(saved(QStringLiteral("exist icon"), QStringLiteral("common")), QStringLiteral("0"));
    EXPECT_EQ(saved(QStringLiteral("IE bookmarks number"), QStringLiteral("common")), QStringLiteral("30"));
}

}  // namespace
