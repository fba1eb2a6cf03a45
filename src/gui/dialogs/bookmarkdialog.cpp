/*
 * Edits the current row of a bookmark list in a dialog and stores it through BookmarkStore. Each
 * show runs prepareToShow, which loads the row into the fields and fills the category box from the
 * database for the current user. Through categoryChanged and fillSubcategories, it then fills the
 * subcategory box for the chosen category. Save writes the fields back into the same row, sets the
 * public saved, newCategory and moved flags from what was recorded at opening, and accepts only
 * after the store succeeds. Cancel cancels the row's edit and rejects.
 */
#include "gui/dialogs/bookmarkdialog.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/common/log.h"
#include "core/install/helptopics.h"
#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/pictures.h"

#include <QAction>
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

#include <algorithm>
#include <utility>

namespace varnelo {
namespace {

constexpr int kTitleLength = 100;  // what a title may be typed up to
// The size the layout is designed around; it is handed to FitToTexts whenever the lists' names may
// have changed.
constexpr QSize kDesignSize(397, 289);

QToolButton* smallButton(QWidget* parent, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("+"));
    b->setToolTip(hint);
    // The button keeps its natural size, but never less than 22 by 22 pixels.
    b->setMinimumSize(b->sizeHint().expandedTo(QSize(22, 22)));
    return b;
}

// Gives the first entry equal to text ignoring case, or -1 when there is none. Used as an index,
// -1 leaves a combo box with no current entry.
int findIgnoringCase(const QComboBox* box, const QString& text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Runs a one-off query: each map entry is bound as a named parameter, the values of one column are
// gathered, and the result set is dropped on return.
QStringList columnOf(Connection& db, const QString& statement, const QVariantMap& parameters, const QString& column)
{
    ResultSet list(db);
    list.setStatement(statement);
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        list.setParameter(it.key(), it.value());
    QStringList values;
    Check(FillListFromColumn(values, list, column));
    return values;
}

}  // namespace

BookmarkDialog::BookmarkDialog(DialogHost& host, Connection& db, ResultSet& bookmarkList, NameInputDialog& nameDialog,
                               std::function<QString()> currentUser)
    : QDialog(&host.window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host), db_(db),
      bookmarkList_(bookmarkList), nameDialog_(nameDialog), currentUser_(std::move(currentUser))
{
    setObjectName(QStringLiteral("bookmarkDialog"));
    setProperty(DialogHost::kHelpTopicProperty, help::kBookmarkDialog);
    categoryBox = new QComboBox(this);
    subcategoryBox = new QComboBox(this);
    ratingBox = new QComboBox(this);
    ratingBox->addItems({QStringLiteral("A"), QStringLiteral("AA"), QStringLiteral("AAA")});
    FitComboToEntries(categoryBox);
    FitComboToEntries(subcategoryBox);
    FitComboToEntries(ratingBox);
    addCategoryButton = smallButton(this, QStringLiteral("Add category"));
    addSubcategoryButton = smallButton(this, QStringLiteral("Add Subcategory"));
    subscribedBox = new QCheckBox(QStringLiteral("Subscribe to site"), this);
    markedBox = new QCheckBox(QStringLiteral("Mark bookmark"), this);
    titleEdit = new QLineEdit(this);
    titleEdit->setMaxLength(kTitleLength);
    addressEdit = new QPlainTextEdit(this);
    descriptionEdit = new QPlainTextEdit(this);
    // Both text fields pass Tab on to the next widget instead of inserting it, and they show this
    // dialog's own edit menu.
    for (QPlainTextEdit* field : {addressEdit, descriptionEdit}) {
        field->setTabChangesFocus(true);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { showFieldMenu(field, field->mapToGlobal(at)); });
    }

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* lists = new QGridLayout;
    lists->addWidget(label(QStringLiteral("Category"), categoryBox), 0, 0);
    lists->addWidget(categoryBox, 0, 1);
    lists->addWidget(addCategoryButton, 0, 2);
    lists->addWidget(label(QStringLiteral("Subcategory"), subcategoryBox), 0, 3);
    lists->addWidget(subcategoryBox, 0, 4);
    lists->addWidget(addSubcategoryButton, 0, 5);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(4, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(label(QStringLiteral("Rating"), ratingBox));
    flags->addWidget(ratingBox);
    flags->addStretch();
    flags->addWidget(subscribedBox);
    flags->addWidget(markedBox);
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Title"), titleEdit), 0, 0);
    fields->addWidget(titleEdit, 0, 1);
    fields->addWidget(label(QStringLiteral("Content"), addressEdit), 1, 0, Qt::AlignTop);
    fields->addWidget(addressEdit, 1, 1);
    fields->addWidget(label(QStringLiteral("Description"), descriptionEdit), 2, 0, Qt::AlignTop);
    fields->addWidget(descriptionEdit, 2, 1);
    fields->setRowStretch(1, 3);
    fields->setRowStretch(2, 2);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    QHBoxLayout* buttons = OkCancelRow(this, saveButton, cancelButton);
    cancelButton->setText(QStringLiteral("Can&cel"));
    // The buttons run their own handlers: Save stores before closing, Cancel discards.
    disconnect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    disconnect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &BookmarkDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &BookmarkDialog::cancel);
    connect(addCategoryButton, &QToolButton::clicked, this, &BookmarkDialog::addCategory);
    connect(addSubcategoryButton, &QToolButton::clicked, this, &BookmarkDialog::addSubcategory);
    // Only a user's pick emits activated, so filling the boxes from code does not run these
    // handlers.
    connect(categoryBox, &QComboBox::activated, this, [this] { categoryChanged(); });
    // The picked subcategory is remembered so that a later category change can keep it when the
    // new category has one of the same name.
    connect(subcategoryBox, &QComboBox::activated, this, [this] { rowSubcategory_ = subcategoryBox->currentText(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(lists);
    layout->addLayout(flags);
    layout->addLayout(fields, 1);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Tab walks the fields in the order a bookmark is filed: what it is, where it goes, how it
    // rates, its address, then the buttons, and last the extras.
    const std::pair<QWidget*, const char*> tabOrder[] = {
        {titleEdit, "titleEdit"},
        {categoryBox, "categoryBox"},
        {addCategoryButton, "addCategoryButton"},
        {subcategoryBox, "subcategoryBox"},
        {addSubcategoryButton, "addSubcategoryButton"},
        {ratingBox, "ratingBox"},
        {addressEdit, "addressEdit"},
        {saveButton, "saveButton"},
        {cancelButton, "cancelButton"},
        {descriptionEdit, "descriptionEdit"},
        {subscribedBox, "subscribedBox"},
        {markedBox, "markedBox"},
    };
    QWidget* previous = nullptr;
    // Each widget gets its object name here and is chained after the one before it, so the array's
    // order is the Tab order.
    for (const auto& [field, name] : tabOrder) {
        field->setObjectName(QString::fromLatin1(name));
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    FitToTexts(this, kDesignSize, Resizing::Fixed);
}

void BookmarkDialog::showEvent(QShowEvent* event)
{
    // The row is loaded and the lists filled before the base class shows the dialog, so it never
    // appears with the previous row's contents.
    prepareToShow();
    QDialog::showEvent(event);
}

// A shown dialog hands its focus field a Tab focus, which selects a line edit's whole text: the
// title opens unselected, so that a first key press adds to it rather than wiping it.
void BookmarkDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible)
        titleEdit->deselect();
}

// Esc does nothing: the dialog is left through its buttons only.
void BookmarkDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BookmarkDialog::prepareToShow()
{
    // opening_ keeps categoryChanged from resizing the dialog and dropping the subcategory list
    // open while the boxes are filled from code.
    opening_ = true;
    saved = newCategory = moved = false;
    titleEdit->setFocus();
    // The row goes in first, because categoryChanged below picks the subcategory from the
    // rowSubcategory_ that loadRow sets.
    loadRow();
    subcategoryBox->clear();
    categoryBox->clear();
    categoryBox->addItems(columnOf(db_, CategoryListStatement(), {{schema::bookmark::kUser, currentUser_()}},
                                   schema::bookmark::kCategory));
    // addCategory appends, so any index from this count up is a category that did not exist at
    // opening: with 5 loaded and one added, index 5 counts as new.
    categoriesAtOpen_ = categoryBox->count();
    // A stored category that is not in the list gives index -1; fillSubcategories then adds
    // nothing and the subcategory box stays empty.
    categoryBox->setCurrentIndex(findIgnoringCase(categoryBox, bookmarkList_.text(schema::bookmark::kCategory)));
    categoryChanged();
    // What was selected at opening is kept so that save can tell whether the row was moved.
    categoryAtOpen_ = categoryBox->currentIndex() >= 0 ? categoryBox->currentText() : QString();
    subcategoryAtOpen_ = subcategoryBox->currentIndex() >= 0 ? subcategoryBox->currentText() : QString();
    subcategoryBox->hidePopup();
    FitToTexts(this, kDesignSize, Resizing::Fixed);  // the lists may hold longer names now
    PlaceOverMainWindow(this, &host_.window(), 40);
    titleEdit->deselect();
    opening_ = false;
}

void BookmarkDialog::loadRow()
{
    const ResultSet& row = bookmarkList_;
    // The limit is for typing: a longer stored title is shown and saved whole.
    const QString title = row.text(schema::bookmark::kTitle);
    // A stored title of 130 characters raises the limit to 130; a 40-character one keeps the limit
    // at 100.
    titleEdit->setMaxLength(std::max<int>(kTitleLength, static_cast<int>(title.size())));
    titleEdit->setText(title);
    // A rating outside the list (text imports bring such) shows as it is and stays unless
    // another is picked.
    const QString storedRating = row.text(schema::bookmark::kRating);
    ratingBox->setPlaceholderText(storedRating);
    // When the rating is not A, AA or AAA, findText gives -1, no entry is current and the
    // placeholder shows the stored text; writeRow then leaves the rating column untouched.
    ratingBox->setCurrentIndex(ratingBox->findText(storedRating));
    addressEdit->setPlainText(row.text(schema::bookmark::kAddress));
    descriptionEdit->setPlainText(row.text(schema::bookmark::kDescription));
    subscribedBox->setChecked(row.boolean(schema::bookmark::kSubscribed));
    markedBox->setChecked(row.boolean(schema::bookmark::kMarked));
    rowSubcategory_ = row.text(schema::bookmark::kSubcategory);
}

void BookmarkDialog::categoryChanged()
{
    // The remembered subcategory is read first because it is replaced at the end.
    const QString wanted = rowSubcategory_.trimmed();
    subcategoryBox->clear();
    if (categoryBox->count() == 0)
        return;
    fillSubcategories();
    int index = findIgnoringCase(subcategoryBox, wanted);
    // An unmatched subcategory falls back to the first entry. A row filed under "News" and moved
    // to a category with only "Sports" and "Tech" gets "Sports".
    if (index < 0 && subcategoryBox->count() > 0)
        index = 0;
    subcategoryBox->setCurrentIndex(index);
    rowSubcategory_ = index >= 0 ? subcategoryBox->currentText() : QString();
    if (!opening_)
        FitToTexts(this, kDesignSize, Resizing::Fixed);  // longer names may have come
    // The list drops open only after a user's change while the dialog is shown, which prompts the
    // subcategory pick.
    if (!opening_ && isVisible() && subcategoryBox->count() > 0)
        subcategoryBox->showPopup();
}

void BookmarkDialog::fillSubcategories()
{
    // With no current category there is nothing to query, and the box stays empty.
    if (categoryBox->currentIndex() < 0)
        return;
    subcategoryBox->addItems(
        columnOf(db_, SubcategoryListStatement(),
                 {{schema::bookmark::kUser, currentUser_()}, {schema::bookmark::kCategory, categoryBox->currentText()}},
                 schema::bookmark::kSubcategory));
}

void BookmarkDialog::addCategory()
{
    // The shared name dialog is cleared and retitled each time, because addSubcategory uses it
    // too.
    nameDialog_.nameEdit->clear();
    nameDialog_.setWindowTitle(QStringLiteral("Add Category"));
    if (host_.showModalDialog(&nameDialog_) != QDialog::Accepted)
        return;
    const QString name = nameDialog_.nameEdit->text().trimmed();
    // The result tab's caption is no name for a category of one's own.
    if (name.isEmpty() || name == QString::fromLatin1(kResultTabCaption))
        return;
    // The name is appended even when it exists already. findIgnoringCase then selects the first
    // entry with that name; for a category loaded at opening, that entry lies below
    // categoriesAtOpen_ and does not count as new.
    categoryBox->addItem(name);
    FitToTexts(this, kDesignSize, Resizing::Fixed);
    categoryBox->setCurrentIndex(findIgnoringCase(categoryBox, name));
    // A new category has no subcategories yet, so the box and the remembered subcategory are
    // emptied.
    subcategoryBox->clear();
    subcategoryBox->setEditText(QString());
    rowSubcategory_.clear();
}

void BookmarkDialog::addSubcategory()
{
    nameDialog_.nameEdit->clear();
    nameDialog_.setWindowTitle(QStringLiteral("Add Subcategory"));
    if (host_.showModalDialog(&nameDialog_) != QDialog::Accepted)
        return;
    const QString name = nameDialog_.nameEdit->text().trimmed();
    if (name.isEmpty())
        return;
    // As with categories, a duplicate name is appended, but the first matching entry is the one
    // selected.
    subcategoryBox->addItem(name);
    FitToTexts(this, kDesignSize, Resizing::Fixed);
    subcategoryBox->setCurrentIndex(findIgnoringCase(subcategoryBox, name));
    rowSubcategory_ = subcategoryBox->currentText();
}

void BookmarkDialog::writeRow()
{
    ResultSet& row = bookmarkList_;
    row.setValue(schema::bookmark::kTitle, titleEdit->text());
    // An unselected box writes an empty string rather than keeping the row's old value.
    row.setValue(schema::bookmark::kCategory,
                 categoryBox->currentIndex() >= 0 ? categoryBox->currentText() : QString());
    row.setValue(schema::bookmark::kSubcategory,
                 subcategoryBox->currentIndex() >= 0 ? subcategoryBox->currentText() : QString());
    if (ratingBox->currentIndex() >= 0)
        row.setValue(schema::bookmark::kRating, ratingBox->currentText());
    row.setValue(schema::bookmark::kAddress, addressEdit->toPlainText());
    row.setValue(schema::bookmark::kDescription, descriptionEdit->toPlainText());
    row.setValue(schema::bookmark::kSubscribed, subscribedBox->isChecked());
    row.setValue(schema::bookmark::kMarked, markedBox->isChecked());
}

void BookmarkDialog::save()
{
    const QString category = categoryBox->currentIndex() >= 0 ? categoryBox->currentText() : QString();
    const QString subcategory = subcategoryBox->currentIndex() >= 0 ? subcategoryBox->currentText() : QString();
    // With 5 categories at opening, index 5 or more is a newly added category and counts as new
    // rather than moved. Otherwise the row is moved when the category or subcategory differs from
    // the opening ones, ignoring surrounding spaces.
    if (categoryBox->currentIndex() >= categoriesAtOpen_) {
        newCategory = true;
        moved = false;
    } else {
        newCategory = false;
        moved =
            categoryAtOpen_.trimmed() != category.trimmed() || subcategoryAtOpen_.trimmed() != subcategory.trimmed();
    }
    // The fields go into the row before the check, because MissingFields is given the row, not the
    // widgets.
    writeRow();
    // Everything typed stays when the row is refused; it waits in its insert or edit state.
    if (!BookmarkStore::MissingFields(bookmarkList_).isEmpty()) {
        host_.showMessageAt(
            QStringLiteral("Bookmark can not be saved before filling in\r\r Category,Subcategory,Title and "
                           "Content!"),
            MessageKind::Error, 15, 100);
        return;
    }
    if (const Status st = BookmarkStore(db_).save(bookmarkList_); !st.ok()) {
        // The disk or a constraint refused it: the reason, not a missing field, is what to tell.
        LogFailure(QStringLiteral("Bookmark can not be saved"), st.message());
        ReportError(st.message());
        return;
    }
    // saved is set only after the store succeeded; both error paths return with the dialog still
    // open.
    saved = true;
    accept();
}

void BookmarkDialog::cancel()
{
    // The row's pending insert or edit is dropped before the flags are cleared and the dialog
    // closes.
    bookmarkList_.cancel();
    saved = newCategory = moved = false;
    reject();
}

void BookmarkDialog::showFieldMenu(QPlainTextEdit* field, const QPoint& at)
{
    Q_UNUSED(field);
    // The entries act on the address while it has the focus, on the description otherwise.
    auto target = [this] { return addressEdit->hasFocus() ? addressEdit : descriptionEdit; };
    QMenu menu(this);
    // target is called when an entry is picked, so it uses the focus at that moment.
    connect(menu.addAction(QStringLiteral("&Cut")), &QAction::triggered, this, [target] { target()->cut(); });
    connect(menu.addAction(QStringLiteral("C&opy")), &QAction::triggered, this, [target] { target()->copy(); });
    connect(menu.addAction(QStringLiteral("Pa&ste")), &QAction::triggered, this, [target] { target()->paste(); });
    // exec blocks until the menu closes, and the menu lives on the stack only for that time.
    menu.exec(at);
}

}  // namespace varnelo
