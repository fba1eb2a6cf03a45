#pragma once
// The add and edit dialog for one bookmark. It keeps no copy of the bookmark: it shows the
// current row of the main window's list and stores into that row when saved.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace varnelo {

class Tjxqmr_main;

class Tmyaddedit : public QDialog {
    Q_OBJECT
public:
    explicit Tmyaddedit(Tjxqmr_main& mainWindow);

    QLineEdit* d1 = nullptr;  // "Title"
    QComboBox* c1 = nullptr;  // "Category"
    QToolButton* addCategory = nullptr;
    QComboBox* c2 = nullptr;  // "Subcategory"
    QToolButton* addSubcategory = nullptr;
    QComboBox* c3 = nullptr;                // "Rating"
    QCheckBox* DBCheckBox1 = nullptr;       // "Subscribe to site"
    QCheckBox* DBCheckBox2 = nullptr;       // "Mark bookmark"
    QPlainTextEdit* DBRichEdit1 = nullptr;  // "Content": the address
    QPlainTextEdit* DBRichEdit2 = nullptr;  // "Description"
    QPushButton* s1 = nullptr;              // "&Add" or "Sa&ve"
    QPushButton* cancelButton = nullptr;

    // What the command reads once the dialog has closed.
    bool saved = false;
    bool newCategory = false;
    bool moved = false;

    void c1Change();
    void s1Click();
    void CancelClick();
    void addCategoryClick();
    void addSubcategoryClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void LoadRow();
    void WriteRow();
    void FillSubcategories();
    void ShowFieldMenu(QPlainTextEdit* field, const QPoint& at);

    Tjxqmr_main& w_;
    int categoriesAtOpen_ = 0;
    QString categoryAtOpen_;
    QString subcategoryAtOpen_;
    QString rowSubcategory_;  // the row's subcategory as the dialog has it
    bool opening_ = false;
};

}  // namespace varnelo
