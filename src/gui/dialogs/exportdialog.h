#pragma once
// The export dialog: the user's categories and subcategories to choose from, the kind and the
// name of the file to write.
#include "core/exchange/exportfile.h"
#include "gui/dialogs/filenameedit.h"

#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace varnelo {

class Connection;
class DialogHost;

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog opens over the host's window and reads the bookmarks through the connection:
    // those of the user that currentUser names, its file chooser starting in backupFolder.
    ExportDialog(DialogHost& host, Connection& db, std::function<QString()> currentUser,
                 std::function<QString()> backupFolder);

    QRadioButton *textKindButton = nullptr, *htmlKindButton = nullptr;
    FileNameEdit* fileNameEdit = nullptr;
    QListWidget *availableList = nullptr, *chosenList = nullptr;
    QPushButton *selectButton = nullptr, *removeButton = nullptr, *selectAllButton = nullptr,
                *removeAllButton = nullptr;
    QPushButton *executeButton = nullptr, *closeButton = nullptr;

    void prepareToShow();
    void selectChosen();      // ">"
    void removeChosen();      // "<"
    void selectEverything();  // ">>"
    void removeEverything();  // "<<"
    void chooseTextKind();
    void chooseHtmlKind();
    void prepareFileDialog();
    void fileNameLeft();
    void executeClicked();
    void closeClicked();
    void executeExport();

    // The stored category and subcategory an entry of either list stands for.
    static ExportChoice ChoiceOf(const QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveEntries(QListWidget* from, QListWidget* to, bool all);
    void setUpFileKind(const QString& ext, const QString& filter, const QString& title);
    // A message box at the main window's left edge plus dx and this dialog's top edge plus dy.
    void Message(const QString& text, bool error, int dx, int dy);

    DialogHost& host_;
    Connection& db_;
    std::function<QString()> currentUser_;
    std::function<QString()> backupFolder_;
};

}  // namespace varnelo
