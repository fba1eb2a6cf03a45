/*
 * Edits one user's bookmark categories and subcategories in two linked lists: choosing a category
 * fills the subcategory list through listSubcategories. Rename, delete and paste each call a
 * BookmarkStore over db_, then rebuild the lists with refill or listSubcategories and set
 * categoriesChanged_, which is cleared each time the dialog is shown. Cut and copy only record a
 * source category and subcategory; paste then copies or moves it into whichever category is chosen
 * at that moment. New names come from the shared name dialog through askNewName. Store failures go
 * to the host through succeeded, and messages are placed relative to this dialog's frame.
 */
#include "gui/dialogs/categoryeditordialog.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/install/helptopics.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/widgets/pictures.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// Buttons are made with autoDefault off, so only the Close button, which is made default below,
// answers Enter.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    const QIcon& icon = {})
{
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Replaces every item. Callers choose the current row themselves afterwards.
void Fill(QListWidget* list, const QStringList& names)
{
    list->clear();
    list->addItems(names);
}

// Chooses the entry of exactly this name, or else the first; none in an empty list.
void Choose(QListWidget* list, const QString& name)
{
    // Row 0 is the fallback when nothing matches, and since the loop does not stop at a match, the
    // last duplicate wins. For [a, b, b] and name b the result is row 2; for an empty name it is
    // row 0.
    int row = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name)
            row = i;
    list->setCurrentRow(list->count() > 0 ? row : -1);
}

// Unlike Choose, the match ignores case, so "News" counts as present when "news" is listed.
bool Holds(const QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// The user is fixed when the dialog is built, and every store call below uses that user.
CategoryEditorDialog::CategoryEditorDialog(DialogHost& host, Connection& db, QString user, NameInputDialog& nameDialog)
    : QDialog(&host.window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host), db_(db),
      user_(std::move(user)), nameDialog_(nameDialog)
{
    setObjectName(QStringLiteral("categoryEditorDialog"));
    setProperty(DialogHost::kHelpTopicProperty, help::kCategoryEditor);
    setWindowTitle(QStringLiteral("Edit Bookmark Category"));

    auto* categoryLabel = new QLabel(QStringLiteral("Category"), this);
    categoryLabel->setObjectName(QStringLiteral("categoryLabel"));
    auto* subcategoryLabel = new QLabel(QStringLiteral("Subcategory"), this);
    subcategoryLabel->setObjectName(QStringLiteral("subcategoryLabel"));
    categoryList = new QListWidget(this);
    categoryList->setObjectName(QStringLiteral("categoryList"));
    categoryList->setToolTip(QStringLiteral("Left-click it to select category"));
    subcategoryList = new QListWidget(this);
    subcategoryList->setObjectName(QStringLiteral("subcategoryList"));
    subcategoryList->setToolTip(QStringLiteral("Left-click it to select subcategory"));

    const QIcon edit = PictureIcon(Picture::Edit);
    const QIcon remove = PictureIcon(Picture::Delete);
    renameCategoryButton = Button(this, "renameCategoryButton", QStringLiteral("Rename Category  "),
                                  QStringLiteral("Rename the selected category"), edit);
    deleteCategoryButton = Button(this, "deleteCategoryButton", QStringLiteral("Delete Category"),
                                  QStringLiteral("Delete the selected category and its bookmarks"), remove);
    renameSubcategoryButton = Button(this, "renameSubcategoryButton", QStringLiteral("Rename Subcategory"),
                                     QStringLiteral("Rename the selected subcategory"), edit);
    deleteSubcategoryButton = Button(this, "deleteSubcategoryButton", QStringLiteral("Delete Subcategory"),
                                     QStringLiteral("Delete the selected subcategory and its bookmarks"), remove);
    cutSubcategoryButton = Button(this, "cutSubcategoryButton", QStringLiteral("Cut Subcategory"),
                                  QStringLiteral("Cut the selected subcategory to paste it into another category"),
                                  QIcon::fromTheme(QStringLiteral("edit-cut")));
    copySubcategoryButton = Button(this, "copySubcategoryButton", QStringLiteral("Copy Subcategory"),
                                   QStringLiteral("Copy the selected subcategory to paste it into another category"),
                                   QIcon::fromTheme(QStringLiteral("edit-copy")));
    pasteSubcategoryButton = Button(this, "pasteSubcategoryButton", QStringLiteral("Paste Subcategory"),
                                    QStringLiteral("Paste the cut or copied subcategory into the selected category"),
                                    QIcon::fromTheme(QStringLiteral("edit-paste")));
    // Paste stays disabled, both as a button and in the menu, until a cut or copy has recorded a
    // source.
    pasteSubcategoryButton->setEnabled(false);
    closeButton = Button(this, "closeButton", QStringLiteral("&Close"), QStringLiteral("Close"));
    closeButton->setDefault(true);

    subcategoryMenu = new QMenu(subcategoryList);
    subcategoryMenu->setObjectName(QStringLiteral("subcategoryMenu"));
    cutAction = MenuEntry(subcategoryMenu, "cutAction", QStringLiteral("Cut"));
    copyAction = MenuEntry(subcategoryMenu, "copyAction", QStringLiteral("Copy"));
    pasteAction = MenuEntry(subcategoryMenu, "pasteAction", QStringLiteral("Paste"));
    pasteAction->setEnabled(false);
    subcategoryList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a list, the requested position is in viewport coordinates, so it is mapped from the
    // viewport, not from the list itself, before popping up the menu.
    connect(subcategoryList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { subcategoryMenu->popup(subcategoryList->viewport()->mapToGlobal(at)); });

    auto* grid = new QGridLayout;
    grid->addWidget(categoryLabel, 0, 0);
    grid->addWidget(subcategoryLabel, 0, 1);
    grid->addWidget(categoryList, 1, 0);
    grid->addWidget(subcategoryList, 1, 1);
    auto* categoryButtons = new QVBoxLayout;
    categoryButtons->addWidget(renameCategoryButton);
    categoryButtons->addWidget(deleteCategoryButton);
    categoryButtons->addStretch();
    auto* subcategoryButtons = new QGridLayout;
    subcategoryButtons->addWidget(renameSubcategoryButton, 0, 0);
    subcategoryButtons->addWidget(deleteSubcategoryButton, 0, 1);
    subcategoryButtons->addWidget(cutSubcategoryButton, 1, 0);
    subcategoryButtons->addWidget(copySubcategoryButton, 1, 1);
    subcategoryButtons->addWidget(pasteSubcategoryButton, 2, 0);
    // The buttons stay together at the top, in line with the category's buttons beside them.
    subcategoryButtons->setRowStretch(3, 1);
    grid->addLayout(categoryButtons, 2, 0, Qt::AlignTop);
    grid->addLayout(subcategoryButtons, 2, 1, Qt::AlignTop);
    // Both lists as wide, so that long category names are not cut off sooner than subcategories.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(closeRow);
    FitToTexts(this, {660, 400}, Resizing::Free);

    // A change of the current category lists its subcategories. refill blocks this signal and
    // calls listSubcategories once itself.
    connect(categoryList, &QListWidget::currentRowChanged, this, &CategoryEditorDialog::listSubcategories);
    connect(renameCategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::renameCategory);
    connect(deleteCategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::deleteCategory);
    connect(renameSubcategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::renameSubcategory);
    connect(deleteSubcategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::deleteSubcategory);
    connect(cutSubcategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::cutSubcategory);
    connect(copySubcategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::copySubcategory);
    connect(pasteSubcategoryButton, &QPushButton::clicked, this, &CategoryEditorDialog::pasteSubcategory);
    connect(cutAction, &QAction::triggered, this, &CategoryEditorDialog::cutSubcategory);
    connect(copyAction, &QAction::triggered, this, &CategoryEditorDialog::copySubcategory);
    connect(pasteAction, &QAction::triggered, this, &CategoryEditorDialog::pasteSubcategory);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void CategoryEditorDialog::showEvent(QShowEvent* event)
{
    prepareToShow();
    QDialog::showEvent(event);
}

void CategoryEditorDialog::prepareToShow()
{
    // The change flag covers a single opening. It is reset before the lists are filled again from
    // the store.
    categoriesChanged_ = false;
    PlaceOverMainWindow(this, &host_.window(), 70);
    refill();
}

void CategoryEditorDialog::refill(const QString& category)
{
    // The subcategory list is cleared first, so a failed category read leaves it empty while the
    // category list keeps its old items.
    subcategoryList->clear();
    const Result<QStringList> categories = BookmarkStore(db_).categories(user_);
    if (!succeeded(categories))
        return;
    {
        // The blocker keeps the clear and the row choice from firing currentRowChanged, and so
        // from a store read for each in-between row.
        const QSignalBlocker quiet(categoryList);
        Fill(categoryList, categories.value());
        Choose(categoryList, category);
    }
    listSubcategories();
}

void CategoryEditorDialog::listSubcategories()
{
    // With no current category, for example an empty list, the subcategory list stays empty and
    // the store is not asked.
    subcategoryList->clear();
    if (categoryList->currentRow() < 0)
        return;
    const Result<QStringList> subcategories = BookmarkStore(db_).subcategories(user_, chosenCategory());
    if (!succeeded(subcategories))
        return;
    Fill(subcategoryList, subcategories.value());
    // The first subcategory becomes current, or none in an empty list.
    subcategoryList->setCurrentRow(subcategoryList->count() > 0 ? 0 : -1);
}

QString CategoryEditorDialog::chosenCategory() const
{
    const QListWidgetItem* item = categoryList->currentItem();
    return item ? item->text() : QString();
}

QString CategoryEditorDialog::chosenSubcategory() const
{
    const QListWidgetItem* item = subcategoryList->currentItem();
    return item ? item->text() : QString();
}

QString CategoryEditorDialog::askNewName(const QString& caption, const QString& oldName)
{
    // The name dialog is shared, so its title and text are set anew on each call.
    nameDialog_.setWindowTitle(caption);
    nameDialog_.nameEdit->clear();
    nameDialog_.nameEdit->setText(oldName);
    if (host_.showModalDialog(&nameDialog_) != QDialog::Accepted)
        return {};
    // An empty result means there is nothing to do: the dialog was not accepted, or the name is
    // unchanged after trimming both, or the new name is blank. For example, an old name of "Work "
    // and an entry of "  Work" both trim to "Work", so the result is empty.
    const QString newName = nameDialog_.nameEdit->text().trimmed();
    if (newName == oldName.trimmed())
        return {};
    return newName;
}

void CategoryEditorDialog::renameCategory()
{
    if (!categoryList->currentItem())
        return;
    const QString oldName = chosenCategory();
    const QString newName = askNewName(QStringLiteral("Rename Category"), oldName);
    if (newName.isEmpty())
        return;
    // The merge question appears only when another entry already has that name, ignoring case. Any
    // answer but OK leaves the store untouched.
    if (Holds(categoryList, newName)
        && message(QStringLiteral("Category already exists\rDo you want merge?"), MessageKind::Warning, 15, 40, false,
                   QMessageBox::Ok | QMessageBox::Cancel)
               != QMessageBox::Ok)
        return;
    if (!succeeded(BookmarkStore(db_).renameCategory(user_, oldName, newName)))
        return;
    // The renamed category becomes current, and its subcategories are listed again.
    refill(newName);
    categoriesChanged_ = true;
}

void CategoryEditorDialog::renameSubcategory()
{
    if (!subcategoryList->currentItem())
        return;
    const QString category = chosenCategory();
    const QString oldName = chosenSubcategory();
    const QString newName = askNewName(QStringLiteral("Rename Subcategory"), oldName);
    if (newName.isEmpty())
        return;
    if (Holds(subcategoryList, newName)
        && message(QStringLiteral("Subcategory already exists\rDo you want merge?"), MessageKind::Warning, 15, 40,
                   false, QMessageBox::Ok | QMessageBox::Cancel)
               != QMessageBox::Ok)
        return;
    if (!succeeded(BookmarkStore(db_).renameSubcategoryRows(user_, category, oldName, newName)))
        return;
    // listSubcategories chooses the first subcategory; Choose then moves to the renamed one, or
    // stays on the first when the name is not listed.
    listSubcategories();
    Choose(subcategoryList, newName);
    categoriesChanged_ = true;
}

void CategoryEditorDialog::deleteCategory()
{
    if (!categoryList->currentItem())
        return;
    host_.beep();
    if (message(QStringLiteral(" Do you want delete this\rcategory and its bookmarks"), MessageKind::Warning, 5, 60,
                false, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The category is read after the question, so it is the one chosen when Yes is pressed.
    if (!succeeded(BookmarkStore(db_).deleteCategory(user_, chosenCategory())))
        return;
    refill();
    categoriesChanged_ = true;
}

void CategoryEditorDialog::deleteSubcategory()
{
    if (!subcategoryList->currentItem())
        return;
    host_.beep();
    if (message(QStringLiteral("   Do you want delete this \r\rsubcategory and its bookmarks"), MessageKind::Warning, 5,
                60, false, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The category is kept before the delete, so that refill can choose it again when it still
    // exists.
    const QString category = chosenCategory();
    if (!succeeded(BookmarkStore(db_).deleteSubcategory(user_, category, chosenSubcategory())))
        return;
    refill(category);  // a category goes with its last subcategory; the first is chosen then
    categoriesChanged_ = true;
}

void CategoryEditorDialog::cutSubcategory()
{
    rememberSource(false);
}

void CategoryEditorDialog::copySubcategory()
{
    rememberSource(true);
}

// Nothing changes yet: the paste does the work, into whatever category is chosen then.
void CategoryEditorDialog::rememberSource(bool copies)
{
    pasteCopies_ = copies;
    pasteSubcategoryButton->setEnabled(true);
    pasteAction->setEnabled(true);
    // The source is recorded only when the subcategory list has entries. Otherwise the earlier
    // source stays, while the paste mode is still set.
    if (subcategoryList->count() > 0) {
        sourceCategory_ = chosenCategory();
        sourceSubcategory_ = chosenSubcategory();
    }
}

void CategoryEditorDialog::pasteSubcategory()
{
    if (categoryList->count() == 0)
        return;
    const QString target = chosenCategory();
    // Names are compared after trimming, so "Work" and "Work " count as the same category and the
    // paste is refused.
    if (target.trimmed() == sourceCategory_.trimmed()) {
        message(BookmarkStore::SameCategoryMessage(), MessageKind::Error, 5, 80, true, QMessageBox::Ok);
        return;
    }
    // For example, source "news" and "tech" copied into "work" gives "Do you want paste NEWS->TECH
    // which is just copied to WORK".
    const QString question =
        QStringLiteral("Do you want paste ") + sourceCategory_.toUpper() + QStringLiteral("->")
        + sourceSubcategory_.toUpper()
        + (pasteCopies_ ? QStringLiteral(" which is just copied to ") : QStringLiteral(" which is just cut to "))
        + target.toUpper();
    // Any answer but Yes returns without a store call, but it still sets the change flag.
    if (message(question, MessageKind::Warning, -2, 50, true, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        categoriesChanged_ = true;
        return;
    }
    BookmarkStore store(db_);
    const Result<int> pasted = pasteCopies_ ? store.copySubcategory(user_, sourceCategory_, sourceSubcategory_, target)
                                            : store.moveSubcategory(user_, sourceCategory_, sourceSubcategory_, target);
    if (!succeeded(pasted))
        return;
    // A copy that reports zero rows leaves the lists and the flag as they were; a move refills
    // whatever count it reports.
    if (pasteCopies_ && pasted.value() == 0)
        return;
    // The target category becomes current, and its subcategories, including the pasted one, are
    // listed.
    refill(target);
    categoriesChanged_ = true;
}

QMessageBox::StandardButton CategoryEditorDialog::message(const QString& text, MessageKind kind, int dx, int dy,
                                                          bool fromDialog, QMessageBox::StandardButtons buttons)
{
    const QRect main = host_.window().frameGeometry();
    const QRect own = frameGeometry();
    // With fromDialog false, x is measured from the main window's left edge, while y is still
    // measured from this dialog's top. For example, main at (100, 50), editor at (300, 200), dx 15
    // and dy 40 give (15, 190), or (215, 190) when fromDialog is true.
    return host_.showMessageAt(text, kind, (fromDialog ? own.left() - main.left() : 0) + dx,
                               own.top() - main.top() + dy, buttons);
}

bool CategoryEditorDialog::succeeded(bool ok, const QString& error)
{
    // On failure the error text goes to the host, and callers stop on the false result.
    if (ok)
        return true;
    host_.handleError(error);
    return false;
}

}  // namespace varnelo
