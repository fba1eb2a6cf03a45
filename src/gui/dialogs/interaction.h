#pragma once
// Every box, dialog and beep the windows show goes through here, so that tests can answer
// them from a script and nothing waits for a person.
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace varnelo {

enum class MessageKind { Warning, Error, Information, Confirmation };

struct MessageRequest {
    QString text;
    MessageKind kind = MessageKind::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QPoint position;  // top-left corner on the screen
};

struct FileRequest {
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    QString defaultSuffix;
};

// The count of a long task with a Cancel button.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // Shows the count; false once the person has cancelled.
    virtual bool update(int count) = 0;
};

class Interaction {
public:
    virtual ~Interaction() = default;
    virtual QMessageBox::StandardButton showMessage(QWidget* owner, const MessageRequest& request) = 0;
    // Shows the dialog modally and returns its result code.
    virtual int runDialog(QDialog* dialog) = 0;
    virtual QString chooseOpenFile(QWidget* owner, const FileRequest& request) = 0;
    virtual QString chooseSaveFile(QWidget* owner, const FileRequest& request) = 0;
    virtual QString chooseFolder(QWidget* owner, const FileRequest& request) = 0;
    // `label` holds "%1" for the count. Nothing shows for tasks that end quickly.
    virtual std::unique_ptr<ProgressReport> startProgress(QWidget* owner, const QString& title,
                                                          const QString& label) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) = 0;
    virtual void beep() = 0;
};

QString MessageTitle(MessageKind kind);

}  // namespace varnelo
