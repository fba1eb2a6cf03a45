#pragma once
// The editor of the browser's shortcut menu: lists every entry of the menu, adds form-fill
// entries (a name and the text it types) and deletes entries. Entries are never edited in place.
#include "gui/dialogs/interaction.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace varnelo {

class BrowserMenu;
class DialogHost;

class BrowserMenuEditorDialog : public QDialog {
    Q_OBJECT
public:
    BrowserMenuEditorDialog(DialogHost& host, BrowserMenu& menu);

    QListWidget* entryList = nullptr;
    QLabel *nameLabel = nullptr, *contentLabel = nullptr;
    QLineEdit *nameEdit = nullptr, *contentEdit = nullptr;
    QPushButton *addButton = nullptr, *deleteButton = nullptr, *saveButton = nullptr, *cancelButton = nullptr,
                *closeButton = nullptr;

    // List mode: add and delete; entry mode: the name and content of a new entry, save and cancel.
    enum class Mode { List, Entry };
    void setEntryMode(Mode mode);
    // The list read again from the menu's entries; the first entry chosen.
    void loadList();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startEntry();
    void saveEntry();
    void cancelEntry();
    void deleteEntry();
    QMessageBox::StandardButton message(const QString& text, MessageKind kind, int dx, int dy,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    DialogHost& host_;
    BrowserMenu& menu_;
};

}  // namespace varnelo
