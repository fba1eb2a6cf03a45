/*
 * Runs the add and edit commands around the shared bookmark dialog. Each puts the main window's
 * list into insert or edit state, shows the dialog modally, cancels a row still pending once it
 * closes, and then refreshes according to the dialog's saved, newCategory and moved flags.
 * RememberSaved copies the dialog's final values into the main window before any refresh, since
 * the refresh steps select and locate by them. ReopenAtSaved clears those values once used; the
 * new-category and moved paths leave them set.
 */
#include "editing/addcommands.h"

#include "app/application.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "editing/add.h"
#include "store/listqueries.h"
#include "store/resultset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace varnelo {
namespace {

// Re-enables a button when the command ends, however it ends.
struct Reenable {
    // The button disabled at the start of a command; the destructor turns it back on even when a
    // Check leaves the block early.
    QToolButton* button;
    ~Reenable() { button->setEnabled(true); }
};

bool userHasCategories(Tjxqmr_main& w)
{
    // Opens the current user's category list only to see whether it has any row.
    ResultSet categories(w.A1);
    categories.setStatement(CategoryListStatement());
    categories.setParameter(QStringLiteral("user"), w.currentUser);
    Check(categories.open());
    return !categories.isEmpty();
}

}  // namespace

void AddEditCommands::jxaddClick()
{
    // Ignores the click while the button is off or another dialog is up, which also blocks
    // re-entry while this command runs.
    if (!w_.jxadd->isEnabled() || w_.dialogShown)
        return;
    if (w_.fillFormMode)
        w_.LeaveFillFormMode();
    Tmyaddedit& dialog = *w_.myaddedit;
    ResultSet& list = *w_.urlQuery;
    // Taken from the row current before append, so a cancelled add can locate back to it.
    QString title, address;
    {
        w_.jxadd->setEnabled(false);
        // Scoped to the inner block so the button is back on before the views are refreshed.
        const Reenable reenable{w_.jxadd};
        dialog.setWindowTitle(QStringLiteral("Add Bookmark   User:") + w_.currentUser);
        dialog.s1->setText(QStringLiteral("&Add"));

        // With no categories yet, the list is reopened and a blank row is appended with no prefill
        // from a current row.
        if (!userHasCategories(w_) && w_.A1.isOpen()) {
            list.close();
            Check(list.open());
            list.append();
        } else {
            Check(list.open());
            // Read before append, which makes the new blank row current.
            title = list.text(QStringLiteral("name"));
            address = list.text(QStringLiteral("address"));
            const QString subcategory = list.text(QStringLiteral("child_name"));
            list.append();
            // Outside the result tab, the new row starts in the open tab's category and the
            // previous row's subcategory.
            if (!w_.ResultTabSelected() && w_.Tab95->currentIndex() >= 0) {
                list.setValue(QStringLiteral("main_name"), w_.Tab95->tabText(w_.Tab95->currentIndex()));
                list.setValue(QStringLiteral("child_name"), subcategory);
            }
        }
        list.setValue(QStringLiteral("user"), w_.currentUser);
        list.setValue(QStringLiteral("mylevel"), QStringLiteral("A"));
        list.setValue(QStringLiteral("yndz"), false);
        list.setValue(QStringLiteral("yncheck"), false);
        // A title or address handed over from elsewhere prefills the new row once and is then
        // consumed.
        if (!w_.pendingTitle.isEmpty()) {
            list.setValue(QStringLiteral("name"), w_.pendingTitle);
            w_.pendingTitle.clear();
        }
        if (!w_.pendingAddress.isEmpty()) {
            list.setValue(QStringLiteral("address"), w_.pendingAddress);
            w_.pendingAddress.clear();
        }
        w_.ShowModalDialog(&dialog);
        if (list.state() == ResultSet::State::Insert)
            list.cancel();  // however the dialog went away, nothing half-made stays behind
    }
    if (!dialog.saved) {
        // Nothing was stored, so the list returns to the row that was current before the add.
        list.locate({QStringLiteral("name"), QStringLiteral("address")}, {title, address});
        return;
    }
    RememberSaved();
    if (dialog.newCategory) {
        ShowNewCategory();
    } else if (dialog.moved) {
        w_.SelectRememberedCategory();
        w_.BuildTrayMenu();
    } else {
        ReopenAtSaved();
    }
}

void AddEditCommands::jxeditClick()
{
    Tmyaddedit& dialog = *w_.myaddedit;
    ResultSet& list = *w_.urlQuery;
    {
        w_.jxedit->setEnabled(false);
        const Reenable reenable{w_.jxedit};
        dialog.setWindowTitle(QStringLiteral("Edit Bookmark   User:") + w_.currentUser);
        dialog.s1->setText(QStringLiteral("Sa&ve"));
        // Unlike add, this puts the current row itself into edit state, so a cancel restores it
        // unchanged.
        Check(list.edit());
        w_.ShowModalDialog(&dialog);
        if (list.state() == ResultSet::State::Edit)
            list.cancel();
    }
    if (!dialog.saved)
        return;
    RememberSaved();
    if (dialog.newCategory) {
        ShowNewCategory();
    } else if (dialog.moved) {
        // The saved row has left the shown subcategory, so the list is reopened to drop it.
        list.close();
        Check(list.open());
        // The row may have been the last of its subcategory: then the tabs are rebuilt first.
        if (list.isEmpty())
            w_.FillCategoryTabs();
        w_.SelectRememberedCategory();
        w_.BuildTrayMenu();
    } else {
        ReopenAtSaved();
    }
}

void AddEditCommands::RememberSaved()
{
    const Tmyaddedit& dialog = *w_.myaddedit;
    // Kept on the main window so SelectRememberedCategory and ReopenAtSaved can find the saved row
    // after the dialog's widgets change.
    w_.rememberedCategory = dialog.c1->currentText();
    w_.rememberedSubcategory = dialog.c2->currentText();
    w_.rememberedTitle = dialog.d1->text();
    w_.rememberedAddress = dialog.DBRichEdit1->toPlainText();
}

// A category made in the dialog needs its tab before it can be shown.
void AddEditCommands::ShowNewCategory()
{
    w_.FillCategoryTabs();
    w_.SelectRememberedCategory();
    w_.BuildTrayMenu();
}

void AddEditCommands::ReopenAtSaved()
{
    ResultSet& list = *w_.urlQuery;
    // Reopening with the same statement picks up the posted row; it is then found by title and
    // address.
    list.close();
    Check(list.open());
    list.locate({QStringLiteral("name"), QStringLiteral("address")}, {w_.rememberedTitle, w_.rememberedAddress});
    w_.BuildTrayMenu();
    w_.rememberedCategory.clear();
    w_.rememberedSubcategory.clear();
    w_.rememberedTitle.clear();
    w_.rememberedAddress.clear();
}

}  // namespace varnelo
