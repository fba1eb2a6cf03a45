#pragma once
// The category editor: the user's categories and the subcategories of the chosen one, side by
// side, with renames that may merge, deletions, and a whole subcategory cut or copied into
// another category. The window refreshes its views afterwards when anything changed.
#include "core/common/result.h"
#include "gui/dialogs/interaction.h"

#include <QDialog>
#include <QString>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

namespace varnelo {

class Connection;
class DialogHost;
class NameInputDialog;

class CategoryEditorDialog : public QDialog {
    Q_OBJECT
public:
    // Opens over the host's window on the user's bookmarks; renames ask through nameDialog.
    CategoryEditorDialog(DialogHost& host, Connection& db, QString user, NameInputDialog& nameDialog);

    QListWidget *categoryList = nullptr, *subcategoryList = nullptr;
    QPushButton *renameCategoryButton = nullptr, *deleteCategoryButton = nullptr;
    QPushButton *renameSubcategoryButton = nullptr, *deleteSubcategoryButton = nullptr;
    QPushButton *cutSubcategoryButton = nullptr, *copySubcategoryButton = nullptr, *pasteSubcategoryButton = nullptr;
    QPushButton* closeButton = nullptr;
    QMenu* subcategoryMenu = nullptr;
    QAction *cutAction = nullptr, *copyAction = nullptr, *pasteAction = nullptr;

    // Whether a command changed the user's categories; the window then shows them anew.
    bool categoriesChanged() const { return categoriesChanged_; }

    void renameCategory();
    void deleteCategory();
    void renameSubcategory();
    void deleteSubcategory();
    void cutSubcategory();
    void copySubcategory();
    void pasteSubcategory();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepareToShow();
    // Both lists filled again; the category of that name (or else the first) chosen and its
    // subcategories listed with the first one chosen.
    void refill(const QString& category = {});
    void listSubcategories();
    QString chosenCategory() const;
    QString chosenSubcategory() const;
    void rememberSource(bool copies);
    // Asks for a new name in the one-line dialog; empty when cancelled or unchanged.
    QString askNewName(const QString& caption, const QString& oldName);
    // A box at the main window's left plus dx (or this dialog's left, when fromDialog) and this
    // dialog's top plus dy.
    QMessageBox::StandardButton message(const QString& text, MessageKind kind, int dx, int dy, bool fromDialog,
                                        QMessageBox::StandardButtons buttons);
    // Reports a refused statement as the application's error handler does; false then.
    bool succeeded(bool ok, const QString& error);
    template <class T>
    bool succeeded(const Result<T>& outcome)
    {
        return succeeded(outcome.ok(), outcome.message());
    }

    DialogHost& host_;
    Connection& db_;
    const QString user_;
    NameInputDialog& nameDialog_;
    bool categoriesChanged_ = false;
    bool pasteCopies_ = false;
    QString sourceCategory_, sourceSubcategory_;
};

}  // namespace varnelo
