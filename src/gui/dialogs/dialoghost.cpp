/*
 * Routes the window's boxes, dialogs and choosers to the Interaction. It places each one relative
 * to the window and wraps it in a TopmostLifted guard, so a stay-on-top window does not cover it.
 * The window frame installs the topmost callbacks through setTopmostControl; until then the guard
 * does nothing.
 */
#include "gui/dialogs/dialoghost.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace varnelo {

DialogHost::DialogHost(QWidget& window, Interaction& interaction) : window_(window), interaction_(interaction) {}

void DialogHost::setTopmostControl(std::function<bool()> wanted, std::function<void(bool)> apply)
{
    topmostWanted_ = std::move(wanted);
    applyTopmost_ = std::move(apply);
}

DialogHost::TopmostLifted::TopmostLifted(DialogHost& host)
    : host_(host), lifted_(host.liftDepth_ == 0 && host.topmostWanted_ && host.applyTopmost_ && host.topmostWanted_())
{
    // Counted even when nothing is lifted, so inner guards see a depth above zero. For a box over
    // a dialog, the dialog's guard goes from 0 to 1 and lifts, while the box's goes from 1 to 2
    // and does not. Closing the box leaves the window lifted until the dialog's guard ends.
    ++host_.liftDepth_;
    if (lifted_)
        host_.applyTopmost_(false);
}

DialogHost::TopmostLifted::~TopmostLifted()
{
    --host_.liftDepth_;
    if (lifted_)
        host_.applyTopmost_(true);
}

QMessageBox::StandardButton DialogHost::showMessageAt(const QString& text, MessageKind kind, int dx, int dy,
                                                      QMessageBox::StandardButtons buttons)
{
    const TopmostLifted lifted(*this);
    MessageRequest request;
    request.text = text;
    request.kind = kind;
    request.buttons = buttons;
    // With the frame at (100, 200) and the error handler's (5, 55), the box's corner lands at
    // (105, 255).
    request.position = window_.frameGeometry().topLeft() + QPoint(dx, dy);
    return interaction_.showMessage(&window_, request);
}

int DialogHost::showModalDialog(QDialog* dialog)
{
    // A dialog opened from a dialog leaves the outer one shown when it closes.
    const bool outerShown = dialogShown_;
    dialogShown_ = true;
    int result;
    {
        // Scoped so the topmost state returns as soon as the dialog closes, before the shown flag
        // is restored.
        const TopmostLifted lifted(*this);
        result = interaction_.runDialog(dialog);
    }
    dialogShown_ = outerShown;
    return result;
}

QString DialogHost::chooseOpenFile(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return interaction_.chooseOpenFile(&window_, request);
}

QString DialogHost::chooseSaveFile(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return interaction_.chooseSaveFile(&window_, request);
}

QString DialogHost::chooseFolder(const FileRequest& request)
{
    const TopmostLifted lifted(*this);
    return interaction_.chooseFolder(&window_, request);
}

std::unique_ptr<ProgressReport> DialogHost::startProgress(const QString& title, const QString& label)
{
    return interaction_.startProgress(&window_, title, label);
}

void DialogHost::showHelpTopic(int topic)
{
    // Without an installed viewer the request is ignored.
    if (helpViewer_)
        helpViewer_(topic);
}

void DialogHost::handleError(const QString& message)
{
    showMessageAt(message, MessageKind::Error, 5, 55);
}

QWidget* DialogHost::chooserOwner() const
{
    // A chooser opened from a dialog belongs to that dialog and stands over it.
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal widget up, the window owns the chooser.
    return modal ? modal : &window_;
}

void DialogHost::beep()
{
    interaction_.beep();
}

std::optional<QFont> DialogHost::chooseFont(const QFont& initial)
{
    const TopmostLifted lifted(*this);
    return interaction_.chooseFont(chooserOwner(), initial);
}

std::optional<QColor> DialogHost::chooseColor(const QColor& initial)
{
    const TopmostLifted lifted(*this);
    return interaction_.chooseColor(chooserOwner(), initial);
}

}  // namespace varnelo
