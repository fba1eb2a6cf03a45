/*
 * Carries out Interaction's requests with real Qt widgets: message boxes at a given point, modal
 * dialogs, the file, font and colour choosers, the bell, and a throttled progress dialog. A
 * cancelled chooser gives an empty string or an empty optional. startProgress hands each report
 * the ProgressTiming given at construction, so a test can drive its clock.
 */
#include "gui/dialogs/desktopinteraction.h"

#include "gui/dialogs/dialoglayout.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

namespace varnelo {

QMessageBox::StandardButton DesktopInteraction::showMessage(QWidget* owner, const MessageRequest& request)
{
    // Indexed by the numeric value of request.kind, so this order must follow MessageKind's order.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question};
    // The program's texts break lines with a carriage return alone.
    QString text = request.text;
    // The pairs go first; the other order would turn "a\r\nb" into "a\n\nb" and add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(icons[static_cast<int>(request.kind)], MessageTitle(request.kind), text, request.buttons, owner);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // Placed before exec, so the box opens at the requested point.
    box.move(request.position);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int DesktopInteraction::runDialog(QDialog* dialog)
{
    return dialog->exec();
}

QString DesktopInteraction::chooseOpenFile(QWidget* owner, const FileRequest& r)
{
    return QFileDialog::getOpenFileName(owner, r.title, r.folder + r.fileName, r.filter);
}

QString DesktopInteraction::chooseSaveFile(QWidget* owner, const FileRequest& r)
{
    // An object rather than the static helper, so that a default suffix can be set for a typed
    // name without an extension.
    QFileDialog dialog(owner, r.title, r.folder, r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.selectFile(r.fileName);
    // Cancel gives an empty string, as does value(0) on an empty selection.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DesktopInteraction::chooseFolder(QWidget* owner, const FileRequest& r)
{
    return QFileDialog::getExistingDirectory(owner, r.title, r.folder);
}

namespace {

// A modal progress dialog that appears only once a task has run for half a second, and lets
// events through at most every 50 ms, so that the count costs next to nothing against the work.
class DesktopProgress : public ProgressReport {
public:
    DesktopProgress(QWidget* owner, const QString& title, const QString& label, ProgressTiming timing)
        : dialog_(QString(), QStringLiteral("Cancel"), 0, 0, owner), label_(label), timing_(std::move(timing))
    {
        if (!timing_.clock) {
            // Shared so the lambda stays copyable for std::function and the timer outlives every
            // copy.
            auto steady = std::make_shared<QElapsedTimer>();
            steady->start();
            timing_.clock = [steady] { return steady->elapsed(); };
        }
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::ApplicationModal);
        // Shown by update() alone: the dialog's own timer would show it for quick tasks too.
        dialog_.setMinimumDuration(std::numeric_limits<int>::max());
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        dialog_.setMinimumWidth(std::max(320, TitleBarWidth(title)));
        dialog_.setLabelText(label_.arg(0));
        dialog_.hide();
        // started_ measures the delay before showing, shown_ the spacing between refreshes.
        started_ = shown_ = timing_.clock();
    }

    bool update(int count) override
    {
        const qint64 now = timing_.clock();
        // Too soon since the last refresh: no drawing and no events, only the cancel state.
        if (now - shown_ < timing_.updateEveryMs)
            return !dialog_.wasCanceled();
        // Advanced while hidden too. With the defaults, a call at 30 ms returns early, and one at
        // 60 ms moves the mark and returns true below. The first call that passes the spacing at
        // 500 ms or later shows the dialog.
        shown_ = now;
        if (!dialog_.isVisible()) {
            if (now - started_ < timing_.showAfterMs)
                return true;
            dialog_.show();
        }
        dialog_.setLabelText(label_.arg(count));
        // Lets the dialog paint and take a click on Cancel, which wasCanceled() then reports.
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    QString label_;
    ProgressTiming timing_;
    qint64 started_ = 0, shown_ = 0;
};

}  // namespace

std::unique_ptr<ProgressReport> DesktopInteraction::startProgress(QWidget* owner, const QString& title,
                                                                  const QString& label)
{
    return std::make_unique<DesktopProgress>(owner, title, label, progressTiming_);
}

std::optional<QFont> DesktopInteraction::chooseFont(QWidget* owner, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, owner);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> DesktopInteraction::chooseColor(QWidget* owner, const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, owner);
    // An invalid colour means the dialog was cancelled.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

void DesktopInteraction::beep()
{
    QApplication::beep();
}

}  // namespace varnelo
