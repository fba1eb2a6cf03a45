#pragma once
// The export dialog and the menu command that opens it.
#include "core/exchange/exportfile.h"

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

class CommandContext;
struct FileRequest;

// A file name field with a button beside it that opens a save-file dialog with the field's
// own title, filter and default extension.
class FileNameEdit : public QWidget {
    Q_OBJECT
public:
    explicit FileNameEdit(QWidget* parent = nullptr);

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
    void runFileDialog();

signals:
    void beforeDialog();
    void exited();  // the field lost the focus

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(const CommandContext& context);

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

    const CommandContext& c_;
};

class ExportCommands {
public:
    explicit ExportCommands(const CommandContext& context) : c_(context) {}
    void openExportDialog();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
