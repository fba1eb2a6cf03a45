#pragma once
// The export dialog and the menu command that opens it.
#include "exchange/exportfile.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace varnelo {

class Tjxqmr_main;
struct FileRequest;

// A file name field with a button beside it that opens a save-file dialog with the field's
// own title, filter and default extension.
class FilenameEdit : public QWidget {
    Q_OBJECT
public:
    explicit FilenameEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;

    QString defaultExt;
    QString filter;
    QString dialogTitle;
    QString initialDir;
    QString dialogFileName;  // the name the dialog last gave, offered again next time
    // Shows the dialog; an empty answer means it was cancelled.
    std::function<QString(const FileRequest&)> chooseFile;

    // Runs the dialog as the button does.
    void ButtonClick();

signals:
    void beforeDialog();
    void exited();  // the field lost the focus

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Tmysj : public QDialog {
    Q_OBJECT
public:
    explicit Tmysj(Tjxqmr_main& mainWindow);

    QRadioButton *radio_text = nullptr, *radio_html = nullptr;
    FilenameEdit* FilenameEdit1 = nullptr;
    QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr;
    QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr;
    QPushButton *b1 = nullptr, *b2 = nullptr;

    void FormShow();
    void Button3Click();  // ">"
    void Button4Click();  // "<"
    void Button5Click();  // ">>"
    void Button6Click();  // "<<"
    void radio_textClick();
    void radio_htmlClick();
    void FilenameEdit1BeforeDialog();
    void FilenameEdit1Exit();
    void b1Click();
    void b2Click();
    void ExecuteExport();

    // The stored category and subcategory an entry of either list stands for.
    static ExportChoice ChoiceOf(const QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MoveEntries(QListWidget* from, QListWidget* to, bool all);
    void SetUpFileKind(const QString& ext, const QString& filter, const QString& title);
    // A message box at the main window's left edge plus dx and this dialog's top edge plus dy.
    void Message(const QString& text, bool error, int dx, int dy);

    Tjxqmr_main& w_;
};

class ExportCommands {
public:
    explicit ExportCommands(Tjxqmr_main& window) : w_(window) {}
    void ExporttoIEBookmarks1Click();

private:
    Tjxqmr_main& w_;
};

}  // namespace varnelo
