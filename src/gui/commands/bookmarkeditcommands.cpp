/*
 * Opens the shared bookmark dialog on a new row (add) or on the current row (edit), with its
 * button off while the dialog is up. After a save, rememberSaved copies the dialog's category,
 * subcategory, title and address into the library's remembered fields. Exactly one of
 * showNewCategory, selecting the remembered category, or reopenAtSaved then refreshes the views
 * from those fields. Pending title and address in the session prefill an added row once and are
 * then cleared.
 */
#include "gui/commands/bookmarkeditcommands.h"

#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/bookmarkdialog.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace varnelo {
namespace {

// Re-enables a button when the command ends, however it ends.
struct Reenable {
    QToolButton* button;
    ~Reenable() { button->setEnabled(true); }
};

bool userHasCategories(const CommandContext& w)
{
    ResultSet categories(w.db());
    categories.setStatement(CategoryListStatement());
    categories.setParameter(schema::bookmark::kUser, w.session().currentUser());
    Check(categories.open());
    return !categories.isEmpty();
}

}  // namespace

void BookmarkEditCommands::addBookmark()
{
    // On this early return the session's pending title and address are left untouched, so a later
    // add takes them.
    if (!c_.addButton()->isEnabled() || c_.dialogs().dialogShown())
        return;
    c_.leaveFillFormMode();
    BookmarkDialog& dialog = *c_.bookmarkDialog();
    ResultSet& list = *c_.library().bookmarkList();
    QString title, address;
    {
        c_.addButton()->setEnabled(false);
        // Reenable turns the button back on at the end of this block, also when a Check throws out
        // of it.
        const Reenable reenable{c_.addButton()};
        dialog.setWindowTitle(QStringLiteral("Add Bookmark   User:") + c_.session().currentUser());
        dialog.saveButton->setText(QStringLiteral("&Add"));

        // With no categories there is no current row worth copying, so the new row starts blank
        // and title and address stay empty.
        if (!userHasCategories(c_) && c_.db().isOpen()) {
            list.close();
            Check(list.open());
            list.append();
        } else {
            Check(list.open());
            // Title and address of the current row are read before append, so a cancelled dialog
            // can locate that row again.
            title = list.text(schema::bookmark::kTitle);
            address = list.text(schema::bookmark::kAddress);
            const QString subcategory = list.text(schema::bookmark::kSubcategory);
            list.append();
            // Outside the search-result tab, the new row takes the shown tab's category and the
            // subcategory of the row that was current.
            if (!c_.library().resultTabSelected() && c_.library().categoryTabs()->currentIndex() >= 0) {
                list.setValue(schema::bookmark::kCategory,
                              c_.library().categoryTabs()->tabText(c_.library().categoryTabs()->currentIndex()));
                list.setValue(schema::bookmark::kSubcategory, subcategory);
            }
        }
        list.setValue(schema::bookmark::kUser, c_.session().currentUser());
        list.setValue(schema::bookmark::kRating, QStringLiteral("A"));
        list.setValue(schema::bookmark::kSubscribed, false);
        list.setValue(schema::bookmark::kMarked, false);
        // Each pending value fills the row once and is cleared, so the next add starts without it.
        if (!c_.session().pendingTitle.isEmpty()) {
            list.setValue(schema::bookmark::kTitle, c_.session().pendingTitle);
            c_.session().pendingTitle.clear();
        }
        if (!c_.session().pendingAddress.isEmpty()) {
            list.setValue(schema::bookmark::kAddress, c_.session().pendingAddress);
            c_.session().pendingAddress.clear();
        }
        c_.dialogs().showModalDialog(&dialog);
        if (list.state() == ResultSet::State::Insert)
            list.cancel();  // however the dialog went away, nothing half-made stays behind
    }
    // Not saved: back to the row that was current before the add; after the blank start both keys
    // are empty.
    if (!dialog.saved) {
        list.locate({schema::bookmark::kTitle, schema::bookmark::kAddress}, {title, address});
        return;
    }
    rememberSaved();
    if (dialog.newCategory) {
        showNewCategory();
    } else if (dialog.moved) {
        c_.library().selectRememberedCategory();
        c_.rebuildTray();
    } else {
        reopenAtSaved();
    }
}

void BookmarkEditCommands::editBookmark()
{
    BookmarkDialog& dialog = *c_.bookmarkDialog();
    ResultSet& list = *c_.library().bookmarkList();
    {
        c_.editButton()->setEnabled(false);
        const Reenable reenable{c_.editButton()};
        dialog.setWindowTitle(QStringLiteral("Edit Bookmark   User:") + c_.session().currentUser());
        dialog.saveButton->setText(QStringLiteral("Sa&ve"));
        // If edit fails, Check throws before the dialog opens, and Reenable still turns the button
        // back on.
        Check(list.edit());
        c_.dialogs().showModalDialog(&dialog);
        if (list.state() == ResultSet::State::Edit)
            list.cancel();
    }
    if (!dialog.saved)
        return;
    rememberSaved();
    if (dialog.newCategory) {
        showNewCategory();
    } else if (dialog.moved) {
        list.close();
        Check(list.open());
        // The row may have been the last of its subcategory: then the tabs are rebuilt first.
        if (list.isEmpty())
            c_.library().fillCategoryTabs();
        c_.library().selectRememberedCategory();
        c_.rebuildTray();
    } else {
        reopenAtSaved();
    }
}

// The remembered fields let selectRememberedCategory and reopenAtSaved find the saved row's tab
// and row again.
void BookmarkEditCommands::rememberSaved()
{
    const BookmarkDialog& dialog = *c_.bookmarkDialog();
    c_.library().remembered().category = dialog.categoryBox->currentText();
    c_.library().remembered().subcategory = dialog.subcategoryBox->currentText();
    c_.library().remembered().title = dialog.titleEdit->text();
    c_.library().remembered().address = dialog.addressEdit->toPlainText();
}

// A category made in the dialog needs its tab before it can be shown.
void BookmarkEditCommands::showNewCategory()
{
    c_.library().fillCategoryTabs();
    c_.library().selectRememberedCategory();
    c_.rebuildTray();
}

void BookmarkEditCommands::reopenAtSaved()
{
    ResultSet& list = *c_.library().bookmarkList();
    // Reopening reruns the list's statement, so the grid shows the stored values of the saved row.
    list.close();
    Check(list.open());
    list.locate({schema::bookmark::kTitle, schema::bookmark::kAddress},
                {c_.library().remembered().title, c_.library().remembered().address});
    c_.rebuildTray();
    // Cleared only after the locate that needs them; the other two save outcomes keep them for
    // selectRememberedCategory.
    c_.library().remembered().category.clear();
    c_.library().remembered().subcategory.clear();
    c_.library().remembered().title.clear();
    c_.library().remembered().address.clear();
}

}  // namespace varnelo
