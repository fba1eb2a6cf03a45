#pragma once
// Scripted answers to every box and dialog. A box that no answer expects, or an answer
// left unused when the test ends, fails the test.
#include "gui/dialogs/interaction.h"

#include <deque>
#include <functional>
#include <vector>

namespace varnelo::test {

struct RecordedBox {
    QString text;
    MessageKind kind;
    QMessageBox::StandardButtons buttons;
    QPoint position;
    bool ownerTopmost = false;  // the owner's stay-on-top state while the box was up
};

class ScriptedInteraction : public Interaction {
public:
    using DialogScript = std::function<int(QDialog*)>;

    ~ScriptedInteraction() override;

    // Queue answers in the order the boxes and dialogs will appear.
    void answerMessage(QMessageBox::StandardButton button = QMessageBox::Ok);
    void answerDialog(DialogScript script);
    void answerFile(const QString& path);  // empty: the dialog was cancelled
    void answerFont(std::optional<QFont> font);
    void answerColor(std::optional<QColor> colour);

    // Checks that every queued answer was used; also run when the script is destroyed.
    void verifyAllUsed();

    std::vector<RecordedBox> boxes;
    std::vector<QString> dialogs;  // object names of the dialogs shown
    std::vector<bool> dialogOwnerTopmost;
    std::vector<FileRequest> fileRequests;
    int beeps = 0;
    // Progress dialogs: their titles, the last count shown, and the count at which the
    // person presses Cancel (never when negative).
    std::vector<QString> progressTitles;
    int progressCount = 0;
    int cancelProgressAt = -1;

    QMessageBox::StandardButton showMessage(QWidget* owner, const MessageRequest& request) override;
    int runDialog(QDialog* dialog) override;
    QString chooseOpenFile(QWidget* owner, const FileRequest& request) override;
    QString chooseSaveFile(QWidget* owner, const FileRequest& request) override;
    QString chooseFolder(QWidget* owner, const FileRequest& request) override;
    std::unique_ptr<ProgressReport> startProgress(QWidget* owner, const QString& title, const QString& label) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
    void beep() override;

private:
    QString nextFile(const FileRequest& request);

    std::deque<QMessageBox::StandardButton> messages_;
    std::deque<DialogScript> dialogScripts_;
    std::deque<QString> files_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QColor>> colours_;
    bool verified_ = false;
};

}  // namespace varnelo::test
