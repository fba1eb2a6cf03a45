#include "gui/commands/bookmarkeditcommands.h"

#include "core/store/listqueries.h"
#include "core/store/resultset.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/mainwindow/dialoghost.h"
#include "gui/dialogs/bookmarkdialog.h"
#include "gui/widgets/categorytabs.h"

#include <QComboBox>
#include <QLineEdit>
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

bool userHasCategories(MainWindow& w)
{
    ResultSet categories(w.db);
    categories.setStatement(CategoryListStatement());
    categories.setParameter(QStringLiteral("user"), w.session().currentUser());
    Check(categories.open());
    return !categories.isEmpty();
}

}  // namespace

void BookmarkEditCommands::addBookmark()
{
    if (!w_.addButton->isEnabled() || w_.dialogs().dialogShown())
        return;
    if (w_.fillFormMode)
        w_.leaveFillFormMode();
    BookmarkDialog& dialog = *w_.bookmarkDialog;
    ResultSet& list = *w_.library().bookmarkList();
    QString title, address;
    {
        w_.addButton->setEnabled(false);
        const Reenable reenable{w_.addButton};
        dialog.setWindowTitle(QStringLiteral("Add Bookmark   User:") + w_.session().currentUser());
        dialog.saveButton->setText(QStringLiteral("&Add"));

        if (!userHasCategories(w_) && w_.db.isOpen()) {
            list.close();
            Check(list.open());
            list.append();
        } else {
            Check(list.open());
            title = list.text(QStringLiteral("name"));
            address = list.text(QStringLiteral("address"));
            const QString subcategory = list.text(QStringLiteral("child_name"));
            list.append();
            if (!w_.library().resultTabSelected() && w_.library().categoryTabs()->currentIndex() >= 0) {
                list.setValue(QStringLiteral("main_name"), w_.library().categoryTabs()->tabText(w_.library().categoryTabs()->currentIndex()));
                list.setValue(QStringLiteral("child_name"), subcategory);
            }
        }
        list.setValue(QStringLiteral("user"), w_.session().currentUser());
        list.setValue(QStringLiteral("mylevel"), QStringLiteral("A"));
        list.setValue(QStringLiteral("yndz"), false);
        list.setValue(QStringLiteral("yncheck"), false);
        if (!w_.session().pendingTitle.isEmpty()) {
            list.setValue(QStringLiteral("name"), w_.session().pendingTitle);
            w_.session().pendingTitle.clear();
        }
        if (!w_.session().pendingAddress.isEmpty()) {
            list.setValue(QStringLiteral("address"), w_.session().pendingAddress);
            w_.session().pendingAddress.clear();
        }
        w_.dialogs().showModalDialog(&dialog);
        if (list.state() == ResultSet::State::Insert)
            list.cancel();  // however the dialog went away, nothing half-made stays behind
    }
    if (!dialog.saved) {
        list.locate({QStringLiteral("name"), QStringLiteral("address")}, {title, address});
        return;
    }
    rememberSaved();
    if (dialog.newCategory) {
        showNewCategory();
    } else if (dialog.moved) {
        w_.library().selectRememberedCategory();
        w_.buildTrayMenu();
    } else {
        reopenAtSaved();
    }
}

void BookmarkEditCommands::editBookmark()
{
    BookmarkDialog& dialog = *w_.bookmarkDialog;
    ResultSet& list = *w_.library().bookmarkList();
    {
        w_.editButton->setEnabled(false);
        const Reenable reenable{w_.editButton};
        dialog.setWindowTitle(QStringLiteral("Edit Bookmark   User:") + w_.session().currentUser());
        dialog.saveButton->setText(QStringLiteral("Sa&ve"));
        Check(list.edit());
        w_.dialogs().showModalDialog(&dialog);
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
            w_.library().fillCategoryTabs();
        w_.library().selectRememberedCategory();
        w_.buildTrayMenu();
    } else {
        reopenAtSaved();
    }
}

void BookmarkEditCommands::rememberSaved()
{
    const BookmarkDialog& dialog = *w_.bookmarkDialog;
    w_.library().remembered().category = dialog.categoryBox->currentText();
    w_.library().remembered().subcategory = dialog.subcategoryBox->currentText();
    w_.library().remembered().title = dialog.titleEdit->text();
    w_.library().remembered().address = dialog.addressEdit->toPlainText();
}

// A category made in the dialog needs its tab before it can be shown.
void BookmarkEditCommands::showNewCategory()
{
    w_.library().fillCategoryTabs();
    w_.library().selectRememberedCategory();
    w_.buildTrayMenu();
}

void BookmarkEditCommands::reopenAtSaved()
{
    ResultSet& list = *w_.library().bookmarkList();
    list.close();
    Check(list.open());
    list.locate({QStringLiteral("name"), QStringLiteral("address")}, {w_.library().remembered().title, w_.library().remembered().address});
    w_.buildTrayMenu();
    w_.library().remembered().category.clear();
    w_.library().remembered().subcategory.clear();
    w_.library().remembered().title.clear();
    w_.library().remembered().address.clear();
}

}  // namespace varnelo
