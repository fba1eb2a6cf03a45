/*
 * Tests SearchDialog with a plain parent widget and no main window. Its engine list is read from a
 * search.ini, and the check marks are written back into that file without losing its other
 * sections, keys or leading comment. The option to show results after login is enabled only while
 * the Recently option is chosen.
 */
#include "gui/dialogs/searchdialog.h"

#include "core/platform/inifile.h"
#include "support/environment.h"
#include "support/searchini.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class SearchDialogTest : public ::testing::Test {
protected:
    void SetUp() override { env.install(); }

    TestEnvironment env;
};

TEST_F(SearchDialogTest, EngineChecksRoundTripThroughSearchIniKeepingItsOtherKeys)
{
    const QString path = env.programFolder() + QStringLiteral("search.ini");
    // The file holds three engines with differing selected values, plus unrelated sections that
    // the save must keep.
    env.writeFile(path, kThreeEnginesSearchIni);
    QWidget main;
    LastSearch last;
    SearchDialog q(&main, last);
    q.loadEngines(path);
    q.loadEngines(path);  // a second load replaces the entries
    ASSERT_EQ(q.engineList->count(), 3);
    EXPECT_EQ(q.engineList->item(1)->text(), QStringLiteral("Beta"));
    EXPECT_EQ(q.engineList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(q.engineList->item(1)->checkState(), Qt::Unchecked);  // only "true" in lower case counts
    EXPECT_EQ(q.engineList->item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(q.engineList->item(0)->flags().testFlag(Qt::ItemIsUserCheckable));

    q.engineList->item(0)->setCheckState(Qt::Unchecked);
    q.engineList->item(1)->setCheckState(Qt::Checked);
    // Saving writes "true" or "false", in lower case, under each engineN section.
    ASSERT_TRUE(q.saveEngineSelection(path).ok());

    Result<IniFile> ini = IniFile::load(path);
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->readString(QStringLiteral("engine0"), QStringLiteral("selected")), QStringLiteral("false"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine1"), QStringLiteral("selected")), QStringLiteral("true"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("selected")), QStringLiteral("true"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("string2")), QStringLiteral("&lang=en"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("extra")), QStringLiteral("1"));
    EXPECT_EQ(ini->readString(QStringLiteral("sum total"), QStringLiteral("note")), QStringLiteral("keep me"));
    EXPECT_EQ(ini->readString(QStringLiteral("other"), QStringLiteral("key")), QStringLiteral("value"));
    EXPECT_TRUE(ini->toText().startsWith(QStringLiteral("; engines")));

    SearchDialog reread(&main, last);
    reread.loadEngines(path);
    ASSERT_EQ(reread.engineList->count(), 3);
    EXPECT_EQ(reread.engineList->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(reread.engineList->item(1)->checkState(), Qt::Checked);

    SearchDialog missing(&main, last);
    // A file that does not exist leaves the list empty.
    missing.loadEngines(env.programFolder() + QStringLiteral("absent.ini"));
    EXPECT_EQ(missing.engineList->count(), 0);
}

TEST_F(SearchDialogTest, OnlyRecentlyAllowsDisplayAfterLogin)
{
    QWidget main;
    LastSearch last;
    SearchDialog q(&main, last);
    EXPECT_TRUE(q.recentButton->isChecked());
    EXPECT_TRUE(q.showAfterLoginBox->isEnabled());
    // Each other option disables the box, and choosing Recently again enables it.
    for (QRadioButton* other : {q.visitedButton, q.subscribedButton, q.markedButton}) {
        other->setChecked(true);
        EXPECT_FALSE(q.showAfterLoginBox->isEnabled()) << other->text().toStdString();
        q.recentButton->setChecked(true);
        EXPECT_TRUE(q.showAfterLoginBox->isEnabled());
    }
}

}  // namespace
