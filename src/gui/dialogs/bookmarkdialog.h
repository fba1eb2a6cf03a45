#pragma once
// The add and edit dialog for one bookmark. It keeps no copy of the bookmark: it shows the
// current row of the main window's list and stores into that row when saved.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace varnelo {

class Connection;
class DialogHost;
class NameInputDialog;
class ResultSet;

class BookmarkDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog opens over the host's window, reads the lists through the connection, shows and
    // stores the current row of the bookmark list, asks for new names in the name dialog, and
    // lists the categories of the user that currentUser names when it opens.
    BookmarkDialog(DialogHost& host, Connection& db, ResultSet& bookmarkList, NameInputDialog& nameDialog,
                   std::function<QString()> currentUser);

    QLineEdit* titleEdit = nullptr;    // "Title"
    QComboBox* categoryBox = nullptr;  // "Category"
    QToolButton* addCategoryButton = nullptr;
    QComboBox* subcategoryBox = nullptr;  // "Subcategory"
    QToolButton* addSubcategoryButton = nullptr;
    QComboBox* ratingBox = nullptr;             // "Rating"
    QCheckBox* subscribedBox = nullptr;         // "Subscribe to site"
    QCheckBox* markedBox = nullptr;             // "Mark bookmark"
    QPlainTextEdit* addressEdit = nullptr;      // "Content": the address
    QPlainTextEdit* descriptionEdit = nullptr;  // "Description"
    QPushButton* saveButton = nullptr;          // "&Add" or "Sa&ve"
    QPushButton* cancelButton = nullptr;

    // What the command reads once the dialog has closed.
    bool saved = false;
    bool newCategory = false;
    bool moved = false;

    void categoryChanged();
    void save();
    void cancel();
    void addCategory();
    void addSubcategory();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void prepareToShow();
    void loadRow();
    void writeRow();
    void fillSubcategories();
    void showFieldMenu(QPlainTextEdit* field, const QPoint& at);

    DialogHost& host_;
    Connection& db_;
    ResultSet& bookmarkList_;
    NameInputDialog& nameDialog_;
    std::function<QString()> currentUser_;
    int categoriesAtOpen_ = 0;
    QString categoryAtOpen_;
    QString subcategoryAtOpen_;
    QString rowSubcategory_;  // the row's subcategory as the dialog has it
    bool opening_ = false;
};

}  // namespace varnelo
