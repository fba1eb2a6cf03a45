#pragma once
// Every box, dialog and file chooser the window's commands show goes through the dialog host:
// it places boxes relative to the window, runs dialogs modally above it, and lifts the
// window's "Always On Top" for as long as a box or dialog is up.
#include "gui/dialogs/interaction.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace varnelo {

class DialogHost {
public:
    DialogHost(QWidget& window, Interaction& interaction);

    // Where the window's stay-on-top state is asked for and set (the window frame).
    void setTopmostControl(std::function<bool()> wanted, std::function<void(bool)> apply);

    QWidget& window() const { return window_; }
    Interaction& interaction() const { return interaction_; }

    // A message box with its top-left corner at the window's corner plus (dx, dy).
    QMessageBox::StandardButton showMessageAt(const QString& text, MessageKind kind, int dx, int dy,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // Shows a dialog modally above the window, even while the window stays on top.
    int showModalDialog(QDialog* dialog);
    // The file dialogs, with the window's topmost state lifted like for every dialog.
    QString chooseOpenFile(const FileRequest& request);
    QString chooseSaveFile(const FileRequest& request);
    QString chooseFolder(const FileRequest& request);
    // A progress dialog over the window, for as long as the report lives.
    std::unique_ptr<ProgressReport> startProgress(const QString& title, const QString& label);
    // The application's error handler: an error box at (5, 55), and the program goes on.
    void handleError(const QString& message);
    void beep();
    std::optional<QFont> chooseFont(const QFont& initial);
    std::optional<QColor> chooseColor(const QColor& initial);

    // Help topics are numbered; a window names its topic in the property kHelpTopicProperty.
    // The window that owns the help viewer installs it here, so dialogs need not know it.
    static constexpr const char* kHelpTopicProperty = "helpTopic";
    void setHelpViewer(std::function<void(int topic)> viewer) { helpViewer_ = std::move(viewer); }
    void showHelpTopic(int topic);

    // True while a dialog of the window is up (the add command and the tray wait for it).
    bool dialogShown() const { return dialogShown_; }
    void setDialogShown(bool shown) { dialogShown_ = shown; }

    // While "Always On Top" is on, boxes and dialogs lift it for as long as they are up. Only the
    // outermost lift puts it back: a box over a dialog must not bring the window above the dialog.
    class TopmostLifted {
    public:
        explicit TopmostLifted(DialogHost& host);
        ~TopmostLifted();
        TopmostLifted(const TopmostLifted&) = delete;
        TopmostLifted& operator=(const TopmostLifted&) = delete;

    private:
        DialogHost& host_;
        bool lifted_;
    };

private:
    // The font and colour choosers belong to the modal dialog that is up, else to the window.
    QWidget* chooserOwner() const;

    QWidget& window_;
    Interaction& interaction_;
    std::function<bool()> topmostWanted_;
    std::function<void(bool)> applyTopmost_;
    std::function<void(int)> helpViewer_;
    bool dialogShown_ = false;
    int liftDepth_ = 0;  // lifts in force, the outermost first
};

}  // namespace varnelo
