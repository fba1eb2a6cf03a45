/*
 * Builds the bookmark dialog, which edits the main window's current list row in place. Each show
 * reloads the row into the widgets, fills the category box from the database and the subcategory
 * box for the chosen category, and records the choices it opened with. Save writes the widgets
 * back into the row and posts it, then sets saved, newCategory and moved for the calling command
 * by comparing against those recorded choices. Cancel cancels the row's pending change.
 * rowSubcategory_ carries the wanted subcategory across category changes, and opening_ keeps the
 * loading steps from popping up lists.
 */
#include "editing/add.h"

#include "app/application.h"
#include "app/dialogs.h"
#include "app/filemain.h"
#include "editing/diag.h"
#include "store/listqueries.h"
#include "store/resultset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// Caps both what can be typed in the title and what LoadRow copies from the row.
constexpr int kTitleLength = 100;  // the title column's width

// A 22 by 22 "+" button beside a list, for adding a category or subcategory by name.
QToolButton* smallButton(QWidget* parent, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("+"));
    b->setToolTip(hint);
    b->setFixedSize(22, 22);
    return b;
}

// Returns the first item equal to text ignoring case, or -1. Passing -1 to setCurrentIndex leaves
// the box with no choice.
int findIgnoringCase(const QComboBox* box, const QString& text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Runs the statement with every named parameter on the main window's connection and returns one
// column's values in result order; a failed fill goes through Check.
QStringList columnOf(Tjxqmr_main& w, const QString& statement, const QVariantMap& parameters, const QString& column)
{
    ResultSet list(w.A1);
    list.setStatement(statement);
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        list.setParameter(it.key(), it.value());
    QStringList values;
    Check(FillListFromColumn(values, list, column));
    return values;
}

}  // namespace

Tmyaddedit::Tmyaddedit(Tjxqmr_main& mainWindow)
    : QDialog(&mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), w_(mainWindow)
{
    setObjectName(QStringLiteral("myaddedit"));
    c1 = new QComboBox(this);
    c2 = new QComboBox(this);
    c3 = new QComboBox(this);
    // The only ratings offered; a row whose rating is none of these opens with no rating chosen
    // and is saved as "A".
    c3->addItems({QStringLiteral("A"), QStringLiteral("AA"), QStringLiteral("AAA")});
    addCategory = smallButton(this, QStringLiteral("Add category"));
    addSubcategory = smallButton(this, QStringLiteral("Add Subcategory"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("Subscribe to site"), this);
    DBCheckBox2 = new QCheckBox(QStringLiteral("Mark bookmark"), this);
    d1 = new QLineEdit(this);
    d1->setMaxLength(kTitleLength);
    DBRichEdit1 = new QPlainTextEdit(this);
    DBRichEdit2 = new QPlainTextEdit(this);
    for (QPlainTextEdit* field : {DBRichEdit1, DBRichEdit2}) {
        field->setTabChangesFocus(true);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { ShowFieldMenu(field, field->mapToGlobal(at)); });
    }

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* lists = new QGridLayout;
    lists->addWidget(label(QStringLiteral("Category"), c1), 0, 0);
    lists->addWidget(c1, 0, 1);
    lists->addWidget(addCategory, 0, 2);
    lists->addWidget(label(QStringLiteral("Subcategory"), c2), 0, 3);
    lists->addWidget(c2, 0, 4);
    lists->addWidget(addSubcategory, 0, 5);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(4, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(label(QStringLiteral("Rating"), c3));
    flags->addWidget(c3);
    flags->addStretch();
    flags->addWidget(DBCheckBox1);
    flags->addWidget(DBCheckBox2);
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Title"), d1), 0, 0);
    fields->addWidget(d1, 0, 1);
    fields->addWidget(label(QStringLiteral("Content"), DBRichEdit1), 1, 0, Qt::AlignTop);
    fields->addWidget(DBRichEdit1, 1, 1);
    fields->addWidget(label(QStringLiteral("Desc-\nription"), DBRichEdit2), 2, 0, Qt::AlignTop);
    fields->addWidget(DBRichEdit2, 2, 1);
    fields->setRowStretch(1, 3);
    fields->setRowStretch(2, 2);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    QHBoxLayout* buttons = OkCancelRow(this, s1, cancelButton);
    cancelButton->setText(QStringLiteral("Can&cel"));
    // The buttons run their own handlers: Save stores before closing, Cancel discards.
    disconnect(s1, &QPushButton::clicked, this, &QDialog::accept);
    disconnect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Save runs s1Click, which closes the dialog only after the row has been posted.
    connect(s1, &QPushButton::clicked, this, &Tmyaddedit::s1Click);
    connect(cancelButton, &QPushButton::clicked, this, &Tmyaddedit::CancelClick);
    connect(addCategory, &QToolButton::clicked, this, &Tmyaddedit::addCategoryClick);
    connect(addSubcategory, &QToolButton::clicked, this, &Tmyaddedit::addSubcategoryClick);
    // activated fires on user choices only, so the programmatic changes in FormShow do not
    // re-enter c1Change through this signal.
    connect(c1, &QComboBox::activated, this, [this] { c1Change(); });
    // Remembers the user's subcategory so that switching categories and back tries the same name
    // again.
    connect(c2, &QComboBox::activated, this, [this] { rowSubcategory_ = c2->currentText(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(lists);
    layout->addLayout(flags);
    layout->addLayout(fields, 1);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(397, 289);
}

void Tmyaddedit::showEvent(QShowEvent* event)
{
    // Runs before the base event so the widgets hold the current row each time this reused dialog
    // appears.
    FormShow();
    QDialog::showEvent(event);
}

// Esc does nothing: the dialog is left through its buttons only.
void Tmyaddedit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tmyaddedit::FormShow()
{
    // Makes c1Change skip the subcategory popup while the dialog is being filled.
    opening_ = true;
    saved = newCategory = moved = false;
    d1->setFocus();
    PlaceOverMainWindow(this, &w_, 40);
    // Must precede c1Change, which reads the subcategory LoadRow stored in rowSubcategory_.
    LoadRow();
    c2->clear();
    c1->clear();
    c1->addItems(
        columnOf(w_, CategoryListStatement(), {{QStringLiteral("user"), w_.currentUser}}, QStringLiteral("main_name")));
    // Items added later by addCategoryClick sit at this index or above, which is how s1Click tells
    // a new category from an existing one.
    categoriesAtOpen_ = c1->count();
    c1->setCurrentIndex(findIgnoringCase(c1, w_.urlQuery->text(QStringLiteral("main_name"))));
    c1Change();
    // Taken after c1Change has chosen a subcategory, so moved compares against what the dialog
    // first showed rather than the raw row.
    categoryAtOpen_ = c1->currentIndex() >= 0 ? c1->currentText() : QString();
    subcategoryAtOpen_ = c2->currentIndex() >= 0 ? c2->currentText() : QString();
    c2->hidePopup();
    d1->deselect();
    opening_ = false;
}

void Tmyaddedit::LoadRow()
{
    const ResultSet& row = *w_.urlQuery;
    d1->setText(row.text(QStringLiteral("name")).left(kTitleLength));
    // findText gives -1 for an unknown rating, which clears the choice.
    const int rating = c3->findText(row.text(QStringLiteral("mylevel")));
    c3->setCurrentIndex(rating);
    DBRichEdit1->setPlainText(row.text(QStringLiteral("address")));
    DBRichEdit2->setPlainText(row.text(QStringLiteral("bz")));
    DBCheckBox1->setChecked(row.boolean(QStringLiteral("yndz")));
    DBCheckBox2->setChecked(row.boolean(QStringLiteral("yncheck")));
    rowSubcategory_ = row.text(QStringLiteral("child_name"));
}

void Tmyaddedit::c1Change()
{
    // Read before c2 is cleared, because clearing can change what the box shows.
    const QString wanted = rowSubcategory_.trimmed();
    c2->clear();
    if (c1->count() == 0)
        return;
    FillSubcategories();
    int index = findIgnoringCase(c2, wanted);
    // If the wanted name is missing from this category, the first subcategory is taken: a row in
    // "News" moved to a category without "News" gets its first entry.
    if (index < 0 && c2->count() > 0)
        index = 0;
    c2->setCurrentIndex(index);
    rowSubcategory_ = index >= 0 ? c2->currentText() : QString();
    // The popup invites a subcategory choice only after a user switch, never while opening.
    if (!opening_ && isVisible() && c2->count() > 0)
        c2->showPopup();
}

void Tmyaddedit::FillSubcategories()
{
    // With no category chosen there is nothing to filter on, and the box stays empty.
    if (c1->currentIndex() < 0)
        return;
    c2->addItems(columnOf(w_, SubcategoryListStatement(),
                          {{QStringLiteral("user"), w_.currentUser}, {QStringLiteral("main_name"), c1->currentText()}},
                          QStringLiteral("child_name")));
}

void Tmyaddedit::addCategoryClick()
{
    w_.mydiag->Edit1->clear();
    w_.mydiag->setWindowTitle(QStringLiteral("Add Category"));
    if (w_.ShowModalDialog(w_.mydiag) != QDialog::Accepted)
        return;
    const QString name = w_.mydiag->Edit1->text().trimmed();
    // The result tab's caption is no name for a category of one's own.
    if (name.isEmpty() || name == QString::fromLatin1(kResultTabCaption))
        return;
    // The category exists only in this box until the row is posted; it gets no database row of its
    // own here.
    c1->addItem(name);
    // If the name equals an existing category ignoring case, the existing entry below
    // categoriesAtOpen_ is chosen, so it does not count as new.
    c1->setCurrentIndex(findIgnoringCase(c1, name));
    // A category just typed has no subcategories yet, so the box and the remembered one are
    // emptied.
    c2->clear();
    c2->setEditText(QString());
    rowSubcategory_.clear();
}

void Tmyaddedit::addSubcategoryClick()
{
    w_.mydiag->Edit1->clear();
    w_.mydiag->setWindowTitle(QStringLiteral("Add Subcategory"));
    if (w_.ShowModalDialog(w_.mydiag) != QDialog::Accepted)
        return;
    const QString name = w_.mydiag->Edit1->text().trimmed();
    if (name.isEmpty())
        return;
    // As with categories, the subcategory lives only in the box until the row is posted.
    c2->addItem(name);
    c2->setCurrentIndex(findIgnoringCase(c2, name));
    rowSubcategory_ = c2->currentText();
}

void Tmyaddedit::WriteRow()
{
    // The row must already be in insert or edit state, set by the command that opened the dialog.
    ResultSet& row = *w_.urlQuery;
    row.setValue(QStringLiteral("name"), d1->text());
    row.setValue(QStringLiteral("main_name"), c1->currentIndex() >= 0 ? c1->currentText() : QString());
    row.setValue(QStringLiteral("child_name"), c2->currentIndex() >= 0 ? c2->currentText() : QString());
    // "A" is stored when no rating is chosen, the same default the add command gives a new row.
    row.setValue(QStringLiteral("mylevel"), c3->currentIndex() >= 0 ? c3->currentText() : QStringLiteral("A"));
    row.setValue(QStringLiteral("address"), DBRichEdit1->toPlainText());
    row.setValue(QStringLiteral("bz"), DBRichEdit2->toPlainText());
    row.setValue(QStringLiteral("yndz"), DBCheckBox1->isChecked());
    row.setValue(QStringLiteral("yncheck"), DBCheckBox2->isChecked());
}

void Tmyaddedit::s1Click()
{
    const QString category = c1->currentIndex() >= 0 ? c1->currentText() : QString();
    const QString subcategory = c2->currentIndex() >= 0 ? c2->currentText() : QString();
    // An index at or above the count at open means a category added in this dialog; -1 never
    // reaches it. It only sets newCategory, because the whole tab set is rebuilt anyway.
    if (c1->currentIndex() >= categoriesAtOpen_) {
        newCategory = true;
        moved = false;
    } else {
        newCategory = false;
        // Trimmed comparison, so "Work " against "Work" is not a move; opening on "Work/Docs" and
        // saving "Home/Docs" is.
        moved =
            categoryAtOpen_.trimmed() != category.trimmed() || subcategoryAtOpen_.trimmed() != subcategory.trimmed();
    }
    WriteRow();
    if (const Status st = w_.urlQuery->post(); !st.ok()) {
        // Everything typed stays; the row waits in its insert or edit state.
        w_.ShowMessageAt(
            QStringLiteral("Bookmark can not be saved before filling in\r\r Category,Subcategory,Title and "
                           "Content!"),
            MessageKind::Error, 15, 100);
        return;
    }
    saved = true;
    // saved is set before accept so the command sees it once the modal call returns.
    accept();
}

void Tmyaddedit::CancelClick()
{
    // Drops the row's pending insert or edit before closing, and the flags are reset so the
    // command does no refresh.
    w_.urlQuery->cancel();
    saved = newCategory = moved = false;
    reject();
}

void Tmyaddedit::ShowFieldMenu(QPlainTextEdit* field, const QPoint& at)
{
    Q_UNUSED(field);
    // The entries act on the address while it has the focus, on the description otherwise.
    auto target = [this] { return DBRichEdit1->hasFocus() ? DBRichEdit1 : DBRichEdit2; };
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&Cut")), &QAction::triggered, this, [target] { target()->cut(); });
    connect(menu.addAction(QStringLiteral("C&opy")), &QAction::triggered, this, [target] { target()->copy(); });
    connect(menu.addAction(QStringLiteral("Pa&ste")), &QAction::triggered, this, [target] { target()->paste(); });
    menu.exec(at);
}

}  // namespace varnelo
