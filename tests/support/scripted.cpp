/*
 * A test queues answers with the answer methods, and each show, run or choose method takes the
 * front answer from its own queue while recording what was asked in the public fields. When a
 * queue is empty, the request adds a test failure and gets a fallback result. The destructor
 * checks that every queue was used up, unless verifyAllUsed already did. Progress reports write
 * their count back into this object and ask to stop once cancelProgressAt is reached.
 */
#include "support/scripted.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace varnelo::test {

// Skipped after an explicit verifyAllUsed, so leftover answers are not reported twice.
ScriptedInteraction::~ScriptedInteraction()
{
    if (!verified_)
        verifyAllUsed();
}

void ScriptedInteraction::answerMessage(QMessageBox::StandardButton button)
{
    messages_.push_back(button);
}
void ScriptedInteraction::answerDialog(DialogScript script)
{
    dialogScripts_.push_back(std::move(script));
}
void ScriptedInteraction::answerFile(const QString& path)
{
    files_.push_back(path);
}
void ScriptedInteraction::answerFont(std::optional<QFont> font)
{
    fonts_.push_back(std::move(font));
}
void ScriptedInteraction::answerColor(std::optional<QColor> colour)
{
    colours_.push_back(std::move(colour));
}

void ScriptedInteraction::verifyAllUsed()
{
    verified_ = true;
    EXPECT_TRUE(messages_.empty()) << messages_.size() << " message answer(s) left unused";
    EXPECT_TRUE(dialogScripts_.empty()) << dialogScripts_.size() << " dialog answer(s) left unused";
    EXPECT_TRUE(files_.empty()) << files_.size() << " file answer(s) left unused";
    EXPECT_TRUE(fonts_.empty()) << fonts_.size() << " font answer(s) left unused";
    EXPECT_TRUE(colours_.empty()) << colours_.size() << " colour answer(s) left unused";
}

namespace {
bool topmost(const QWidget* w)
{
    return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
}  // namespace

QMessageBox::StandardButton ScriptedInteraction::showMessage(QWidget* owner, const MessageRequest& request)
{
    // The box is recorded before any answer, so an unexpected one also appears in boxes.
    boxes.push_back({request.text, request.kind, request.buttons, request.position, topmost(owner)});
    if (messages_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        // The fallback prefers Cancel, then No, then Ok. A Yes|No box with no scripted answer gets
        // No.
        return request.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
               : request.buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                             : QMessageBox::Ok;
    }
    const QMessageBox::StandardButton answer = messages_.front();
    messages_.pop_front();
    // An answer that is not among the box's buttons is reported but still returned.
    EXPECT_TRUE(request.buttons.testFlag(answer))
        << "the scripted answer is not a button of: " << request.text.toStdString();
    return answer;
}

int ScriptedInteraction::runDialog(QDialog* dialog)
{
    dialogs.push_back(dialog->objectName());
    // Records whether the dialog's parent has the stay-on-top flag.
    dialogOwnerTopmost.push_back(topmost(dialog->parentWidget()));
    if (dialogScripts_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->objectName().toStdString();
        return QDialog::Rejected;
    }
    // The script leaves the queue before it runs, so a dialog it opens in turn gets the next
    // script.
    DialogScript script = std::move(dialogScripts_.front());
    dialogScripts_.pop_front();
    // The dialog is shown (not run modally) so its show and activation handlers run as for a person.
    dialog->show();
    const int result = script(dialog);
    // The result is also stored on the dialog, so code that reads result() afterwards sees the
    // scripted answer.
    dialog->setResult(result);
    dialog->hide();
    return result;
}

QString ScriptedInteraction::nextFile(const FileRequest& request)
{
    fileRequests.push_back(request);
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        // With no file queued, the answer is an empty path.
        return {};
    }
    QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedInteraction::chooseOpenFile(QWidget*, const FileRequest& request)
{
    return nextFile(request);
}
QString ScriptedInteraction::chooseSaveFile(QWidget*, const FileRequest& request)
{
    return nextFile(request);
}
QString ScriptedInteraction::chooseFolder(QWidget*, const FileRequest& request)
{
    return nextFile(request);
}

namespace {

class ScriptedProgress : public ProgressReport {
public:
    explicit ScriptedProgress(ScriptedInteraction& script) : script_(script) {}
    bool update(int count) override
    {
        script_.progressCount = count;
        // Answers false once count reaches cancelProgressAt, and a negative value never cancels.
        // With cancelProgressAt at 3, counts 1 and 2 go on and 3 stops. progressCount keeps the
        // last count either way.
        return script_.cancelProgressAt < 0 || count < script_.cancelProgressAt;
    }

private:
    ScriptedInteraction& script_;
};

}  // namespace

std::unique_ptr<ProgressReport> ScriptedInteraction::startProgress(QWidget*, const QString& title, const QString&)
{
    progressTitles.push_back(title);
    // Each new progress starts its count again at 0.
    progressCount = 0;
    return std::make_unique<ScriptedProgress>(*this);
}

std::optional<QFont> ScriptedInteraction::chooseFont(QWidget*, const QFont&)
{
    if (fonts_.empty()) {
        ADD_FAILURE() << "unexpected font dialog";
        // With no font queued, the fallback is no font.
        return std::nullopt;
    }
    auto font = fonts_.front();
    fonts_.pop_front();
    return font;
}

std::optional<QColor> ScriptedInteraction::chooseColor(QWidget*, const QColor&)
{
    if (colours_.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        // With no colour queued, the fallback is no colour.
        return std::nullopt;
    }
    auto colour = colours_.front();
    colours_.pop_front();
    return colour;
}

void ScriptedInteraction::beep()
{
    // Beeps are only counted.
    ++beeps;
}

}  // namespace varnelo::test
