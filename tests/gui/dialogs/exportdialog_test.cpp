/*
 * Drives the bookmark export dialog the way a person would, through the main window's export
 * action, against a database seeded with three users and their bookmarks. The fixture stores rows
 * out of sorted order, so the ordering checks test the dialog's own sort. Each test calls
 * runDialog, which registers a scripted answer that runs the test body while the modal dialog is
 * up and then hands back the dialog's result. Message answers must be queued before runDialog, one
 * for each box the body expects. Text output is read back through the text import parser; HTML
 * output is searched as raw bytes.
 */
#include "gui/dialogs/exportdialog.h"

#include "core/exchange/textformat.h"
#include "core/exchange/textimport.h"
#include "gui/app/mainwindow.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class ExportDialogTest : public WindowFixture {
protected:
    // Registers three users with empty passwords and eight bookmarks; the user named "empty" gets
    // none, for the empty-list test.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // One user name holds an apostrophe, so inserts, list loading and export queries are
        // exercised with a quote inside a bound value.
        for (const char* user : {"ann", "o'neil", "empty"})
            ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values (:u, '')"),
                                   {{QStringLiteral("u"), QString::fromUtf8(user)}})
                            .ok());
        // Stored out of order, so that the export's order is its own.
        add(QStringLiteral("ann"), QStringLiteral("Work"), QStringLiteral("Mail"), QStringLiteral("w1"));
        add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Museums"), QStringLiteral("a1"));
        add(QStringLiteral("ann"), QStringLiteral("Work"), QStringLiteral("Docs"), QStringLiteral("w2"));
        // The title holds an ampersand and angle brackets so the HTML export must escape both the
        // link text and the address built from it.
        add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Galleries"), QStringLiteral("Tom & <Jerry>"));
        add(QStringLiteral("ann"), QStringLiteral("Photography"), QStringLiteral("Gear"), QStringLiteral("p1"));
        // Quotes and apostrophes in category and subcategory names check that the chosen entry
        // still finds its rows.
        add(QStringLiteral("o'neil"), QStringLiteral("Tom's"), QStringLiteral("\"Best\" of"), QStringLiteral("wanted"));
        add(QStringLiteral("o'neil"), QStringLiteral("Tom's"), QStringLiteral("Other"), QStringLiteral("left"));
        // Leading and trailing spaces in the category and a bar in the subcategory test the entry
        // format, which trims names and also uses a bar as its separator.
        add(QStringLiteral("o'neil"), QStringLiteral(" Spaced "), QStringLiteral("a|b"), QStringLiteral("odd"));
    }

    void add(const QString& user, const QString& category, const QString& subcategory, const QString& title)
    {
        const Status st =
            db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, mylevel) "
                                      "values (:u, :c, :s, :t, :a, 'A')"),
                       {{QStringLiteral("u"), user},
                        {QStringLiteral("c"), category},
                        {QStringLiteral("s"), subcategory},
                        {QStringLiteral("t"), title},
                        {QStringLiteral("a"), QString(QStringLiteral("http://") + title)}});
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }

    // Opens the dialog from the menu as a person would and acts inside it while it is up.
    void runDialog(const QString& user, const std::function<void(ExportDialog&)>& act)
    {
        MainWindow& w = enterSession(user);
        // QPointer turns null once the dialog is deleted, so the destruction check after the run
        // reads no dangling pointer.
        QPointer<ExportDialog> shown;
        // The answer runs while the dialog is shown; it returns the dialog's own result, so
        // whatever the close or execute buttons set is what the caller receives.
        script.answerDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<ExportDialog*>(d);
            EXPECT_NE(dialog, nullptr) << "expected the export dialog";
            // A dialog of another type is rejected so the run still ends and the failure is
            // reported, rather than hanging.
            if (!dialog)
                return static_cast<int>(QDialog::Rejected);
            shown = dialog;
            act(*dialog);
            return dialog->result();
        });
        // The scripted answer, and so the test body, runs inside this trigger call.
        ToolActionOf(w, "exportAction")->trigger();
        // Exactly one dialog must have been shown, recorded under the object name "exportDialog".
        ASSERT_EQ(script.dialogs, std::vector<QString>{QStringLiteral("exportDialog")});
        EXPECT_TRUE(shown.isNull()) << "the dialog is destroyed once closed";
    }

    static QStringList entries(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QStringList selected(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out << list->item(i)->text();
        return out;
    }

    static void select(QListWidget* list, const QStringList& texts)
    {
        // Selection is cleared first, so only the given texts end up selected; texts not in the
        // list are skipped silently.
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (texts.contains(list->item(i)->text()))
                list->item(i)->setSelected(true);
    }

    // Category, subcategory and title of each line of a written text file.
    static QStringList exported(const QString& file)
    {
        QStringList out;
        const Result<QStringList> lines = ReadTextLines(file);
        EXPECT_TRUE(lines.ok());
        for (const QString& line : lines.value()) {
            // Blank lines are skipped; a line the parser rejects is reported and left out, so the
            // list comparison that follows also fails.
            if (line.trimmed().isEmpty())
                continue;
            const Result<BookmarkFields> f = FieldsFromLine(line);
            EXPECT_TRUE(f.ok()) << line.toStdString();
            if (f.ok())
                out << QString(f->category + u'/' + f->subcategory + u'/' + f->title);
        }
        return out;
    }

    // Where a box of the dialog stands: the main window's left edge and the dialog's top edge.
    QPoint boxAt(const ExportDialog& d, int dx, int dy)
    {
        // For example, with the main window's left edge at 100 and the dialog's top at 225,
        // boxAt(d, 10, 20) gives (110, 245).
        return {window().frameGeometry().left() + dx, d.frameGeometry().top() + dy};
    }

    // The name is appended with no separator added between it and the root.
    QString out(const QString& name) const { return env.root() + name; }

    Connection db;
};

TEST_F(ExportDialogTest, OpensWithTheUsersSubcategoriesPaddedSortedAndTheFirstSelected)
{
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Export bookmarks to text or Html file"));
        EXPECT_TRUE(d.textKindButton->isChecked());
        // Categories are padded with spaces to the longest one: "Photography" has 11 characters,
        // so "Art" gets 8 spaces before the bar. Entries sort by category, then subcategory.
        EXPECT_EQ(entries(d.availableList),
                  (QStringList{QStringLiteral("Art        |Galleries"), QStringLiteral("Art        |Museums"),
                               QStringLiteral("Photography|Gear"), QStringLiteral("Work       |Docs"),
                               QStringLiteral("Work       |Mail")}));
        EXPECT_EQ(selected(d.availableList), QStringList{QStringLiteral("Art        |Galleries")});
        EXPECT_EQ(d.chosenList->count(), 0);
        // The bars stand in one column in both lists' font.
        for (const QListWidget* list : {d.availableList, d.chosenList}) {
            const QFontMetrics metrics(list->font());
            QSet<int> bars;
            for (const QString& entry : entries(d.availableList))
                bars.insert(metrics.horizontalAdvance(entry.left(entry.indexOf(u'|'))));
            EXPECT_EQ(bars.size(), 1);
        }
        EXPECT_EQ(d.availableList->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_TRUE(d.executeButton->isDefault());
        // Centred over the main window, 25 pixels below its top.
        const QRect main = window().frameGeometry();
        EXPECT_EQ(d.frameGeometry().top(), main.top() + 25);
        // A tolerance of one pixel allows for rounding when the width difference is odd.
        EXPECT_LE(std::abs(d.frameGeometry().center().x() - main.center().x()), 1);
        d.closeButton->click();
        EXPECT_FALSE(d.isVisible());
    });
}

// One answer is queued for the single error box expected.
TEST_F(ExportDialogTest, AUserWithoutBookmarksGetsTwoEmptyListsAndCannotExecute)
{
    script.answerMessage();
    runDialog(QStringLiteral("empty"), [this](ExportDialog& d) {
        EXPECT_EQ(d.availableList->count(), 0);
        EXPECT_EQ(d.chosenList->count(), 0);
        // Select-all on an empty list moves nothing, so execute still reports that nothing was
        // chosen, even with a file name set, and no file is written.
        d.selectAllButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("none.txt")));
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Category have not been selected!"));
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("none.txt"))));
    });
}

TEST_F(ExportDialogTest, TheMoveButtonsKeepBothListsSortedAndSelectTheirFirstEntries)
{
    runDialog(QStringLiteral("ann"), [](ExportDialog& d) {
        // Museums and Mail are picked in reverse order; the chosen list must still read Art before
        // Work.
        select(d.availableList, {QStringLiteral("Work       |Mail"), QStringLiteral("Art        |Museums")});
        d.selectButton->click();
        EXPECT_EQ(entries(d.chosenList),
                  (QStringList{QStringLiteral("Art        |Museums"), QStringLiteral("Work       |Mail")}));
        EXPECT_EQ(entries(d.availableList),
                  (QStringList{QStringLiteral("Art        |Galleries"), QStringLiteral("Photography|Gear"),
                               QStringLiteral("Work       |Docs")}));
        EXPECT_EQ(selected(d.availableList), QStringList{QStringLiteral("Art        |Galleries")});
        EXPECT_EQ(selected(d.chosenList), QStringList{QStringLiteral("Art        |Museums")});

        d.removeButton->click();  // the selected first entry goes back, in its sorted place
        EXPECT_EQ(entries(d.chosenList), QStringList{QStringLiteral("Work       |Mail")});
        // Index 1 is Museums' sorted place, just after Art / Galleries in the available list.
        EXPECT_EQ(entries(d.availableList).at(1), QStringLiteral("Art        |Museums"));

        d.selectAllButton->click();
        EXPECT_EQ(d.availableList->count(), 0);
        EXPECT_EQ(d.chosenList->count(), 5);
        EXPECT_EQ(entries(d.chosenList).first(), QStringLiteral("Art        |Galleries"));
        EXPECT_EQ(selected(d.chosenList), QStringList{QStringLiteral("Art        |Galleries")});

        d.removeAllButton->click();
        EXPECT_EQ(d.availableList->count(), 5);
        EXPECT_EQ(d.chosenList->count(), 0);
        EXPECT_EQ(selected(d.availableList), QStringList{QStringLiteral("Art        |Galleries")});
    });
}

// Two answers for two boxes: execute with no file name and with one must both stop at the empty
// choice, with the same error at offset (10, 20), and the dialog stays open.
TEST_F(ExportDialogTest, NothingChosenSaysSoWhateverTheFileName)
{
    script.answerMessage();
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        d.executeButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("x.txt")));
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 2u);
        for (const RecordedBox& box : script.boxes) {
            EXPECT_EQ(box.text, QStringLiteral("Category have not been selected!"));
            EXPECT_EQ(box.kind, MessageKind::Error);
            EXPECT_EQ(box.position, boxAt(d, 10, 20));
        }
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("x.txt"))));
        EXPECT_TRUE(d.isVisible());
    });
}

// A name of only spaces counts as missing. The text kind's message says "enter" and the HTML
// kind's says "input"; both boxes sit at offset (15, 20), unlike the (10, 20) of the empty-choice
// error.
TEST_F(ExportDialogTest, AMissingFileNameIsAskedForInTheWordsOfEachKind)
{
    script.answerMessage();
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        d.selectAllButton->click();
        d.fileNameEdit->setText(QStringLiteral("   "));
        d.executeButton->click();
        d.htmlKindButton->click();
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 2u);
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Please enter filename!"));
        EXPECT_EQ(script.boxes[1].text, QStringLiteral("Please input filename!"));
        for (const RecordedBox& box : script.boxes) {
            EXPECT_EQ(box.kind, MessageKind::Error);
            EXPECT_EQ(box.position, boxAt(d, 15, 20));
        }
    });
}

TEST_F(ExportDialogTest, SelectAllExportsEveryBookmarkOrderedByCategoryAndSubcategoryAndStaysOpen)
{
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        d.selectAllButton->click();
        // The spaces around the name are trimmed before the file is written, since the file must
        // exist at the bare path.
        d.fileNameEdit->setText(QString(QStringLiteral("  ") + out(QStringLiteral("all.txt")) + QStringLiteral(" ")));
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Export Bookmarks succeeds"));
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Information);
        // Success boxes sit 30 pixels below the dialog's top, 10 further down than the validation
        // errors.
        EXPECT_EQ(script.boxes[0].position, boxAt(d, 10, 30));
        // Rows were inserted as Work, Art, Work, Art, Photography; the file lists them by category
        // and then subcategory.
        EXPECT_EQ(exported(out(QStringLiteral("all.txt"))),
                  (QStringList{QStringLiteral("Art/Galleries/Tom & <Jerry>"), QStringLiteral("Art/Museums/a1"),
                               QStringLiteral("Photography/Gear/p1"), QStringLiteral("Work/Docs/w2"),
                               QStringLiteral("Work/Mail/w1")}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.executeButton->isEnabled());
        EXPECT_TRUE(d.closeButton->isEnabled());
        // No override cursor is left behind once the export finishes.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

// The lists and the files read alphabetically, case and accents aside, as the window's tabs do.
TEST_F(ExportDialogTest, ListsAndExportsReadAlphabetically)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('intl', '')")).ok());
    // The expected order ignores case and accents; the case of names that differ only in these
    // follows the order shown here.
    const QStringList sorted = {QStringLiteral("Abc"),    QStringLiteral("ábc"),  QStringLiteral("apps"),
                                QStringLiteral("Écoles"), QStringLiteral("News"), QStringLiteral("zebra"),
                                QStringLiteral("Zürich")};
    // Each name becomes a category with two subcategories, "Zürich" and "apps", so every category
    // yields two entries: name/apps, then name/Zürich, 14 in all.
    for (const char* name : {"News", "apps", "Écoles", "zebra", "Zürich", "ábc", "Abc"}) {
        add(QStringLiteral("intl"), QString::fromUtf8(name), QStringLiteral("Zürich"), QString::fromUtf8(name));
        add(QStringLiteral("intl"), QString::fromUtf8(name), QStringLiteral("apps"), QString::fromUtf8(name));
    }
    const auto categories = [](const QStringList& entries) {
        QStringList out;
        for (const QString& entry : entries)
            out << entry.section(u'|', 0, 0).trimmed() + u'/' + entry.section(u'|', 1);
        return out;
    };
    QStringList pairs, lines;
    for (const QString& name : sorted) {
        pairs << name + QStringLiteral("/apps") << name + QStringLiteral("/Zürich");
        lines << name + QStringLiteral("/apps/") + name << name + QStringLiteral("/Zürich/") + name;
    }
    script.answerMessage();
    script.answerMessage();
    runDialog(QStringLiteral("intl"), [&](ExportDialog& d) {
        EXPECT_EQ(categories(entries(d.availableList)), pairs);
        // Entries moved over and back keep that order in both lists.
        select(d.availableList, {entries(d.availableList).at(13), entries(d.availableList).at(2)});
        d.selectButton->click();
        EXPECT_EQ(categories(entries(d.chosenList)), (QStringList{pairs.at(2), pairs.at(13)}));
        // The first chosen entry, ábc/apps, is the selected one and goes back, leaving only entry
        // 13.
        d.removeButton->click();  // the first of them goes back
        EXPECT_EQ(categories(entries(d.chosenList)), QStringList{pairs.at(13)});
        d.selectAllButton->click();
        EXPECT_EQ(categories(entries(d.chosenList)), pairs);

        d.fileNameEdit->setText(out(QStringLiteral("all.txt")));
        // The dialog stays open after the text export, so the HTML export follows in the same
        // session and both files are checked after it closes.
        d.executeButton->click();
        d.htmlKindButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("all.htm")));
        d.executeButton->click();
    });
    EXPECT_EQ(exported(out(QStringLiteral("all.txt"))), lines);
    const QString html = QString::fromUtf8(TestEnvironment::readFile(out(QStringLiteral("all.htm"))));
    // Each category heading must be found after the previous one, so the headings appear in sorted
    // order. The ADD_DATE text picks out category headings from subcategory headings such as
    // "Zürich", which is both a category and a subcategory name.
    qsizetype at = 0;
    for (const QString& name : sorted) {
        // Categories carry this date, subcategories another.
        const qsizetype found =
            html.indexOf(QStringLiteral("ADD_DATE=\"954385228\">") + name + QStringLiteral("</H3>"), at);
        EXPECT_GT(found, at) << name.toStdString();
        at = std::max(at, found);
    }
}

TEST_F(ExportDialogTest, ChosenSubcategoriesWithQuotesApostrophesAndBarsExportOnlyTheirRows)
{
    script.answerMessage();
    script.answerMessage();
    runDialog(QStringLiteral("o'neil"), [this](ExportDialog& d) {
        // The category " Spaced " shows trimmed as "Spaced", six characters, which sets the
        // padding width, so "Tom's" gets one trailing space. The bar inside "a|b" comes after the
        // separator bar.
        EXPECT_EQ(entries(d.availableList),
                  (QStringList{QStringLiteral("Spaced|a|b"), QStringLiteral("Tom's |\"Best\" of"),
                               QStringLiteral("Tom's |Other")}));
        select(d.availableList, {QStringLiteral("Tom's |\"Best\" of")});
        d.selectButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("one.txt")));
        d.executeButton->click();
        EXPECT_EQ(exported(out(QStringLiteral("one.txt"))), QStringList{QStringLiteral("Tom's/\"Best\" of/wanted")});

        // The entry shows trimmed names, yet the export finds the rows as they are stored.
        d.removeButton->click();
        select(d.availableList, {QStringLiteral("Spaced|a|b")});
        d.selectButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("odd.txt")));
        d.executeButton->click();
        EXPECT_EQ(exported(out(QStringLiteral("odd.txt"))), QStringList{QStringLiteral("Spaced/a|b/odd")});
        // Two exports produce two success boxes; the second one belongs to odd.txt.
        ASSERT_EQ(script.boxes.size(), 2u);
        EXPECT_EQ(script.boxes[1].text, QStringLiteral("Export Bookmarks succeeds"));
    });
}

TEST_F(ExportDialogTest, HtmlExportOfOneSubcategoryWritesItsLinksEscaped)
{
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        d.htmlKindButton->click();
        // The first export writes HTML with the default selection, the first entry, moved to the
        // chosen list.
        d.selectButton->click();  // the first entry is selected at the start: Art / Galleries
        d.fileNameEdit->setText(out(QStringLiteral("one.htm")));
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        // The HTML kind's success text ends with "! ", unlike the text kind's.
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Export Bookmarks succeeds! "));
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Information);
        EXPECT_EQ(script.boxes[0].position, boxAt(d, 10, 30));
    });
    const QByteArray html = TestEnvironment::readFile(out(QStringLiteral("one.htm")));
    // Lines end with CRLF, and the indentation grows by two spaces at each nesting level: 3 for
    // the category, 5 for the subcategory, 7 for links.
    EXPECT_TRUE(html.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));
    EXPECT_TRUE(html.contains("   <DT><H3 FOLDED ADD_DATE=\"954385228\">Art</H3>\r\n"));
    EXPECT_TRUE(html.contains("     <DT><H3 FOLDED ADD_DATE=\"958094392\">Galleries</H3>\r\n"));
    EXPECT_TRUE(html.contains("       <DT><A HREF=\"http://Tom &amp; &lt;Jerry&gt;\" ADD_DATE=\"958094422\" "
                              "LAST_VISIT=\"958060800\" LAST_MODIFIED=\"958094424\">Tom &amp; &lt;Jerry&gt;</A>\r\n"));
    // Only the chosen subcategory is written, so Museums and the other categories add no links.
    EXPECT_EQ(html.count("<DT><A HREF"), 1);
    EXPECT_TRUE(html.endsWith("       </DL><p>\r\n   </DL><p>\r\n</DL><p>\r\n"));
}

// One case for each export kind: whether HTML is chosen, and the failure text it must show.
struct FailureCase {
    bool html;
    const char* message;
};

class ExportDialogFailure : public ExportDialogTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportDialogFailure, AFileThatCannotBeWrittenGivesTheFailureOfItsKind)
{
    const FailureCase c = GetParam();
    // A regular file named "plain" makes "plain/out.file" unwritable, because its parent is not a
    // folder.
    TestEnvironment::writeFile(out(QStringLiteral("plain")), "not a folder");
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this, c](ExportDialog& d) {
        if (c.html)
            d.htmlKindButton->click();
        d.selectAllButton->click();
        d.fileNameEdit->setText(out(QStringLiteral("plain/out.file")));
        d.executeButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(script.boxes[0].position, boxAt(d, 10, 30));
        // After the failure the buttons are enabled again and the cursor is restored, as they are
        // after a success.
        EXPECT_TRUE(d.executeButton->isEnabled());
        EXPECT_TRUE(d.closeButton->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    // The failed export leaves the blocking file's contents untouched.
    EXPECT_EQ(TestEnvironment::readFile(out(QStringLiteral("plain"))), QByteArray("not a folder"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportDialogFailure,
                         ::testing::Values(FailureCase{false, "Export Bookmarks fails"},
                                           FailureCase{true, "Export Bookmarks fails!"}));

TEST_F(ExportDialogTest, LeavingTheFieldRemovesItsDoubleQuotes)
{
    script.answerMessage();
    runDialog(QStringLiteral("ann"), [this](ExportDialog& d) {
        // Focus changes only deliver focus events to widgets in the active window, so the dialog
        // is made active before focus moves out of the field.
        QApplication::setActiveWindow(&d);
        d.fileNameEdit->edit->setFocus();
        d.fileNameEdit->setText(QString(u'"' + out(QStringLiteral("quoted.txt")) + u'"'));
        d.availableList->setFocus();
        settle();
        EXPECT_EQ(d.fileNameEdit->text(), out(QStringLiteral("quoted.txt")));

        // Return in the field runs the export without leaving it; the quotes still go.
        d.selectAllButton->click();
        d.fileNameEdit->setText(QString(u'"' + out(QStringLiteral("typed.txt")) + u'"'));
        // The button is clicked while the field still holds the quotes; the file must appear at
        // the unquoted path.
        d.executeButton->click();
        EXPECT_TRUE(QFile::exists(out(QStringLiteral("typed.txt"))));
    });
}

TEST_F(ExportDialogTest, TheFileButtonAsksForTheKindsFileInTheBackupFolderAndSwitchingKindsClearsTheName)
{
    const QString backups = out(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(backups));
    // Three answers, taken in order: a text file, a cancelled request (an empty name), and an HTML
    // file.
    script.answerFile(out(QStringLiteral("picked.txt")));
    script.answerFile(QString());  // cancelled: the field keeps its name
    script.answerFile(out(QStringLiteral("picked.htm")));
    runDialog(QStringLiteral("ann"), [&](ExportDialog& d) {
        // A saved folder that does not exist makes the request fall back to the home folder.
        window().session().common().backupRestorePath = QStringLiteral("c:\\");  // not a folder here
        d.fileNameEdit->button->click();
        ASSERT_EQ(script.fileRequests.size(), 1u);
        EXPECT_EQ(script.fileRequests[0].title, QStringLiteral("Export bookmarks to text file    Save File "));
        EXPECT_EQ(script.fileRequests[0].filter, QStringLiteral("Text File (*.txt)"));
        EXPECT_EQ(script.fileRequests[0].defaultSuffix, QStringLiteral("txt"));
        EXPECT_EQ(script.fileRequests[0].folder, QDir::homePath());
        EXPECT_EQ(d.fileNameEdit->text(), out(QStringLiteral("picked.txt")));

        window().session().common().backupRestorePath = backups;
        d.fileNameEdit->button->click();
        ASSERT_EQ(script.fileRequests.size(), 2u);
        EXPECT_EQ(script.fileRequests[1].folder, backups);
        // The second request is given the field's current name, and the cancelled answer leaves
        // that name in the field.
        EXPECT_EQ(script.fileRequests[1].fileName, out(QStringLiteral("picked.txt")));
        EXPECT_EQ(d.fileNameEdit->text(), out(QStringLiteral("picked.txt")));

        d.htmlKindButton->click();
        // Switching kind clears the name, so the HTML request starts with an empty file name.
        EXPECT_EQ(d.fileNameEdit->text(), QString());
        d.fileNameEdit->button->click();
        ASSERT_EQ(script.fileRequests.size(), 3u);
        EXPECT_EQ(script.fileRequests[2].title, QStringLiteral("Export Bookmarks to HTML file    Save File "));
        EXPECT_EQ(script.fileRequests[2].filter, QStringLiteral("Html File (*.html *.htm)"));
        EXPECT_EQ(script.fileRequests[2].defaultSuffix, QStringLiteral("htm"));
        EXPECT_EQ(script.fileRequests[2].fileName, QString());
        EXPECT_EQ(d.fileNameEdit->text(), out(QStringLiteral("picked.htm")));

        d.htmlKindButton->click();  // the chosen kind again changes nothing
        EXPECT_EQ(d.fileNameEdit->text(), out(QStringLiteral("picked.htm")));
        d.textKindButton->click();
        EXPECT_EQ(d.fileNameEdit->text(), QString());
        // Switching back clears both the visible text and the name kept for the next file request.
        EXPECT_EQ(d.fileNameEdit->dialogFileName, QString());
    });
}

}  // namespace
