/*
 * Builds an editor over the host's window that lists the browser menu's entries and switches
 * between two modes: list mode, where entries are chosen and deleted, and entry mode, where a new
 * name and content are typed. setEntryMode alone decides which controls are usable, and each
 * action returns to list mode only once it is done. loadList rebuilds the list from menu_ whenever
 * the dialog is shown or activated, and again after each save or delete, so the list follows the
 * menu rather than any edits held here. Warnings and errors appear through the host at positions
 * worked out from this dialog's frame.
 */
#include "gui/dialogs/browsermenueditordialog.h"

#include "core/platform/browsermenu.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/widgets/pictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// Every tool button gets autoDefault off, so that none becomes the dialog's default button when it
// takes focus. Pressing Enter in a field therefore does not click Add, Delete or Save on its own.
QPushButton* ToolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint)
{
    auto* button = new QPushButton(icon, QString(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// With CustomizeWindowHint, the title bar shows only the hints that are given, so it has no close
// button. Close is the way out, and it accepts the dialog.
BrowserMenuEditorDialog::BrowserMenuEditorDialog(DialogHost& host, BrowserMenu& menu)
    : QDialog(&host.window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host), menu_(menu)
{
    setObjectName(QStringLiteral("browserMenuEditorDialog"));
    setWindowTitle(QStringLiteral("Edit Browser Shortcut Menu"));

    auto* listLabel = new QLabel(QStringLiteral("Browser Shortcut Menu List"), this);
    entryList = new QListWidget(this);
    entryList->setObjectName(QStringLiteral("entryList"));
    nameLabel = new QLabel(QStringLiteral("Browser Menu Name"), this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setToolTip(QStringLiteral("Input new browser shortcut menu name"));
    contentLabel = new QLabel(QStringLiteral("Browser Menu Content"), this);
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    contentEdit = new QLineEdit(this);
    contentEdit->setObjectName(QStringLiteral("contentEdit"));
    contentEdit->setToolTip(QStringLiteral("Input new browser shortcut menu content"));

    addButton = ToolButton(this, "addButton", PictureIcon(Picture::Add), QStringLiteral("Add Browser Shortcut Menu"));
    deleteButton =
        ToolButton(this, "deleteButton", PictureIcon(Picture::Delete), QStringLiteral("Delete Browser Shortcut Menu"));
    saveButton = ToolButton(this, "saveButton", QIcon::fromTheme(QStringLiteral("document-save")),
                            QStringLiteral("Save Browser Shortcut Menu"));
    saveButton->setText(QStringLiteral("Save"));
    cancelButton =
        ToolButton(this, "cancelButton", QIcon::fromTheme(QStringLiteral("edit-undo")), QStringLiteral("Cancel"));
    cancelButton->setText(QStringLiteral("Cancel"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(nameEdit, 0, 1);
    fields->addWidget(contentLabel, 1, 0);
    fields->addWidget(contentEdit, 1, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(entryList, 1);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addLayout(closeRow);
    resize(360, 330);

    connect(addButton, &QPushButton::clicked, this, &BrowserMenuEditorDialog::startEntry);
    connect(saveButton, &QPushButton::clicked, this, &BrowserMenuEditorDialog::saveEntry);
    connect(cancelButton, &QPushButton::clicked, this, &BrowserMenuEditorDialog::cancelEntry);
    connect(deleteButton, &QPushButton::clicked, this, &BrowserMenuEditorDialog::deleteEntry);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog starts in list mode, with both fields disabled and empty.
    setEntryMode(Mode::List);
}

// Entry mode enables the fields, their labels, Save and Cancel, and disables Add and Delete; list
// mode does the reverse. List mode also clears both fields, so a cancelled or saved entry leaves
// no text for the next one.
void BrowserMenuEditorDialog::setEntryMode(Mode mode)
{
    const bool entry = mode == Mode::Entry;
    addButton->setEnabled(!entry);
    deleteButton->setEnabled(!entry);
    // The casts give the braced list one element type, QWidget*, so the range-for can deduce an
    // initializer_list.
    for (QWidget* w :
         {static_cast<QWidget*>(saveButton), static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(nameEdit),
          static_cast<QWidget*>(contentEdit), static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(contentLabel)})
        w->setEnabled(entry);
    if (entry) {
        nameEdit->setFocus();
    } else {
        nameEdit->clear();
        contentEdit->clear();
    }
}

// Because this also runs on every show and activation, the selection goes back to the first row
// each time the editor regains focus.
void BrowserMenuEditorDialog::loadList()
{
    entryList->clear();
    entryList->addItems(menu_.entryNames());
    if (entryList->count() > 0)
        entryList->setCurrentRow(0);
}

void BrowserMenuEditorDialog::showEvent(QShowEvent* event)
{
    // The placement is done before the base class shows the window, so it appears already in
    // place.
    PlaceOverMainWindow(this, &host_.window(), 64);
    QDialog::showEvent(event);
}

// The list is read again whenever the editor becomes active: other programs, and the browser
// side, may have changed the entries meanwhile.
bool BrowserMenuEditorDialog::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        loadList();
    return QDialog::event(event);
}

void BrowserMenuEditorDialog::startEntry()
{
    setEntryMode(Mode::Entry);
}

void BrowserMenuEditorDialog::cancelEntry()
{
    setEntryMode(Mode::List);
}

void BrowserMenuEditorDialog::saveEntry()
{
    // Only the name is stored trimmed. The content is checked trimmed but written exactly as
    // typed, so "  abc " passes and keeps its spaces.
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty() || contentEdit->text().trimmed().isEmpty()) {
        message(QStringLiteral("Name or Content can not be blank!"), MessageKind::Error, 5, 20);
        return;
    }
    // A name that cannot be a key and a file name is refused with the reason; nothing is written.
    if (const QString problem = BrowserMenu::NameProblem(name); !problem.isEmpty()) {
        message(problem, MessageKind::Error, 5, 20);
        return;
    }
    // On a write error the dialog stays in entry mode with the fields filled, so the entry can be
    // corrected and saved again.
    if (const Status st = menu_.writeFormFillEntry(name, contentEdit->text()); !st.ok()) {
        host_.handleError(st.message());
        return;
    }
    loadList();
    // The saved entry is found by an exact, case-sensitive name. If the reloaded names hold no
    // such entry, loadList's choice of the first row stands.
    const QList<QListWidgetItem*> saved = entryList->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!saved.isEmpty())
        entryList->setCurrentItem(saved.first());
    setEntryMode(Mode::List);
}

void BrowserMenuEditorDialog::deleteEntry()
{
    // The question comes before the check for a selection, so answering Yes with an empty list
    // does nothing. Any answer other than No goes on to the delete.
    if (message(QStringLiteral("Do you want delete the browser shortcut menu?"), MessageKind::Warning, -2, 70,
                QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return;
    if (!entryList->currentItem())
        return;
    // The list is reloaded even after a failed delete, so it shows what the menu actually holds.
    if (const Status st = menu_.deleteEntry(entryList->currentItem()->text()); !st.ok())
        host_.handleError(st.message());
    loadList();
}

// Boxes stand at the editor's corner plus (dx, dy).
QMessageBox::StandardButton BrowserMenuEditorDialog::message(const QString& text, MessageKind kind, int dx, int dy,
                                                             QMessageBox::StandardButtons buttons)
{
    // Both frames are in screen coordinates, so the difference gives this dialog's offset inside
    // the main window. For example, main at (100, 50), editor at (300, 200), dx 5 and dy 20 give
    // (205, 170).
    const QRect main = host_.window().frameGeometry();
    const QRect own = frameGeometry();
    return host_.showMessageAt(text, kind, own.left() - main.left() + dx, own.top() - main.top() + dy, buttons);
}

}  // namespace varnelo
