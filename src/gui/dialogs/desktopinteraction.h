#pragma once
// The real desktop behind the seam: message boxes, the file, font and colour dialogs, the bell.
#include "gui/dialogs/interaction.h"

#include <functional>

namespace varnelo {

// When the progress dialog appears and how often it lets events through. A test hands in its own
// clock and moves it on instead of waiting.
struct ProgressTiming {
    int showAfterMs = 500;
    int updateEveryMs = 50;
    std::function<qint64()> clock;  // milliseconds; the steady clock when empty
};

// The real desktop: message boxes, the file, font and colour dialogs, the bell.
class DesktopInteraction : public Interaction {
public:
    explicit DesktopInteraction(ProgressTiming progressTiming = {}) : progressTiming_(std::move(progressTiming)) {}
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
    ProgressTiming progressTiming_;
};

}  // namespace varnelo
