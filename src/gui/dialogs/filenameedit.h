#pragma once
#include "gui/dialogs/interaction.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace varnelo {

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

}  // namespace varnelo
