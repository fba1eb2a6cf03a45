/*
 * A line edit with a "..." button that runs a caller-supplied file chooser. The chosen name is
 * copied into the field and remembered for the next request. When the field loses focus, this is
 * reported through exited.
 */
#include "gui/dialogs/filenameedit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace varnelo {

FileNameEdit::FileNameEdit(QWidget* parent) : QWidget(parent)
{
    edit = new QLineEdit(this);
    button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    // The button never takes the focus, so Tab and the focus proxy always land in the text field.
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    setFocusProxy(edit);
    edit->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, &FileNameEdit::runFileDialog);
}

QString FileNameEdit::text() const
{
    return edit->text();
}

void FileNameEdit::setText(const QString& text)
{
    edit->setText(text);
}

void FileNameEdit::runFileDialog()
{
    // This is emitted before the request is built, so a listener can still change the title,
    // folder or filter that the request carries.
    emit beforeDialog();
    if (!chooseFile)
        return;
    FileRequest request;
    request.title = dialogTitle;
    request.folder = initialDir;
    request.fileName = dialogFileName;
    request.filter = filter;
    request.defaultSuffix = defaultExt;
    const QString chosen = chooseFile(request);
    if (chosen.isEmpty())
        return;
    dialogFileName = chosen;
    edit->setText(chosen);
}

bool FileNameEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit && event->type() == QEvent::FocusOut)
        emit exited();
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnelo
