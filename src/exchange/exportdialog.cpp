/*
 * A modal dialog that exports the current user's bookmarks to a text or HTML file. The person
 * picks the kind with the radio buttons, a file name through a FilenameEdit, and moves category
 * entries from ListBox1 (available) to ListBox2 (chosen). Each showing refills ListBox1 from
 * ExportChoices and keeps each entry's stored names in item data roles. Execute turns the entries
 * of ListBox2 back into ExportChoice values with ChoiceOf, reads the rows with ExportRows, writes
 * them with ExportHtml or ExportText and reports the outcome through the main window's message
 * box.
 */
#include "exchange/exportdialog.h"

#include "app/dialogs.h"
#include "app/filemain.h"
#include "app/interaction.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// Item data roles that hold the stored category and subcategory; the entry text is only for
// display and is never parsed back.
constexpr int kCategoryRole = Qt::UserRole;
constexpr int kSubcategoryRole = Qt::UserRole + 1;

QPushButton* moveButton(QWidget* parent, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setFixedSize(40, 26);
    return b;
}

// Extended selection lets shift and ctrl pick several entries at once. Sorting keeps both lists in
// entry-text order, so a moved entry lands at its sorted place rather than at the end.
QListWidget* entryList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    // The bars of the entries line up only in a fixed-pitch font.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

// Leaves row 0 selected and current, or nothing selected when the list is empty.
void selectFirst(QListWidget* list)
{
    list->clearSelection();
    if (list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

// Restores the cursor and the buttons however the export ends.
class BusyState {
public:
    // Pushes one wait cursor and disables the given buttons. The destructor turns them back on
    // when the object goes out of scope, also on an early return.
    explicit BusyState(std::initializer_list<QWidget*> buttons) : buttons_(buttons)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (QWidget* b : buttons_)
            b->setEnabled(false);
    }
    ~BusyState()
    {
        endCursor();
        for (QWidget* b : buttons_)
            b->setEnabled(true);
    }
    // Pops the override cursor at most once. Override cursors stack, so a second pop from the
    // destructor after an explicit call would remove a cursor someone else set.
    void endCursor()
    {
        if (cursor_)
            QApplication::restoreOverrideCursor();
        cursor_ = false;
    }

private:
    QList<QWidget*> buttons_;
    bool cursor_ = true;
};

}  // namespace

// --- the file name field ---------------------------------------------------------------------

FilenameEdit::FilenameEdit(QWidget* parent) : QWidget(parent)
{
    edit = new QLineEdit(this);
    button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    // Focusing the composite widget puts the caret in the line edit. The filter on the edit is
    // what turns its focus loss into exited().
    setFocusProxy(edit);
    edit->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, &FilenameEdit::ButtonClick);
}

QString FilenameEdit::text() const
{
    return edit->text();
}

void FilenameEdit::setText(const QString& text)
{
    edit->setText(text);
}

// beforeDialog is emitted before the request is built, so a listener can still set initialDir;
// Tmysj does this in FilenameEdit1BeforeDialog. Without a chooser nothing happens. A cancelled
// dialog leaves both the text and dialogFileName unchanged.
void FilenameEdit::ButtonClick()
{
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

bool FilenameEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; returning the base result lets the edit still handle its own
    // focus loss.
    if (watched == edit && event->type() == QEvent::FocusOut)
        emit exited();
    return QWidget::eventFilter(watched, event);
}

// --- the dialog ------------------------------------------------------------------------------

Tmysj::Tmysj(Tjxqmr_main& mainWindow)
    : QDialog(&mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      w_(mainWindow)
{
    setObjectName(QStringLiteral("mysj"));
    setWindowTitle(QStringLiteral("Export bookmarks to text or Html file"));

    auto* kind = new QGroupBox(QStringLiteral("Export Type"), this);
    radio_text = new QRadioButton(QStringLiteral("Export to ASCII text file"), kind);
    radio_html = new QRadioButton(QStringLiteral("Export to IE bookmark HTML file"), kind);
    // Checked before the toggled connections exist, so no handler runs here; FormShow sets the
    // field up instead.
    radio_text->setChecked(true);
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(radio_text);
    kindRow->addWidget(radio_html);
    kindRow->addStretch();

    auto* name = new QGroupBox(QStringLiteral("Input Filename"), this);
    FilenameEdit1 = new FilenameEdit(name);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    FilenameEdit1->edit->setToolTip(QStringLiteral("Please input filename or click right button select"));
    FilenameEdit1->button->setToolTip(QStringLiteral("Open File Dialog ..."));
    // Every file dialog of the field goes through the main window's save dialog, which accepts a
    // name that does not exist yet.
    FilenameEdit1->chooseFile = [this](const FileRequest& request) { return w_.ChooseSaveFile(request); };
    auto* nameRow = new QHBoxLayout(name);
    nameRow->addWidget(FilenameEdit1);

    auto* select = new QGroupBox(QStringLiteral("Select Category to Export "), this);
    ListBox1 = entryList(select);
    ListBox2 = entryList(select);
    auto* available = new QLabel(QStringLiteral("Available Category"), select);
    auto* chosen = new QLabel(QStringLiteral("Category Selected "), select);
    available->setBuddy(ListBox1);
    chosen->setBuddy(ListBox2);
    Button3 = moveButton(select, QStringLiteral(">"), QStringLiteral("Select"));
    Button5 = moveButton(select, QStringLiteral(">>"), QStringLiteral("Select All"));
    Button4 = moveButton(select, QStringLiteral("<"), QStringLiteral("Remove"));
    Button6 = moveButton(select, QStringLiteral("<<"), QStringLiteral("Remove All"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {Button3, Button5, Button4, Button6})
        moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QGridLayout(select);
    lists->addWidget(available, 0, 0);
    lists->addWidget(chosen, 0, 2);
    lists->addWidget(ListBox1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(ListBox2, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    b1 = new QPushButton(QStringLiteral("E&xecute"), this);
    b2 = new QPushButton(QStringLiteral("Cl&ose"), this);
    b1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b1);
    buttons->addWidget(b2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(kind);
    layout->addWidget(name);
    layout->addWidget(select, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 420);

    connect(Button3, &QPushButton::clicked, this, &Tmysj::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tmysj::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &Tmysj::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &Tmysj::Button6Click);
    // Only a change of kind sets the field up again; clicking the chosen kind keeps the name.
    connect(radio_text, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radio_textClick();
    });
    connect(radio_html, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radio_htmlClick();
    });
    connect(FilenameEdit1, &FilenameEdit::beforeDialog, this, &Tmysj::FilenameEdit1BeforeDialog);
    connect(FilenameEdit1, &FilenameEdit::exited, this, &Tmysj::FilenameEdit1Exit);
    connect(b1, &QPushButton::clicked, this, &Tmysj::b1Click);
    connect(b2, &QPushButton::clicked, this, &Tmysj::b2Click);
}

void Tmysj::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

ExportChoice Tmysj::ChoiceOf(const QListWidgetItem* item)
{
    return {item->data(kCategoryRole).toString(), item->data(kSubcategoryRole).toString()};
}

// Each showing clears the file name and both lists and reloads the available entries. If the query
// fails, the error is passed to HandleError and both lists stay empty.
void Tmysj::FormShow()
{
    radio_textClick();
    PlaceOverMainWindow(this, &w_, 25);
    ListBox1->clear();
    ListBox2->clear();
    const Result<QList<ExportChoice>> choices = ExportChoices(w_.A1, w_.currentUser);
    if (!choices.ok()) {
        w_.HandleError(choices.message());
        return;
    }
    // One width for all entries, taken from the whole list, so every bar falls in the same column.
    const int width = ExportCategoryWidth(choices.value());
    for (const ExportChoice& choice : choices.value()) {
        // The entry shows the names; the item keeps them as stored, so that a name with
        // spaces around it or a "|" in it still finds its bookmarks.
        auto* item = new QListWidgetItem(ExportEntry(choice, width));
        item->setData(kCategoryRole, choice.category);
        item->setData(kSubcategoryRole, choice.subcategory);
        ListBox1->addItem(item);
    }
    selectFirst(ListBox1);
}

// Items are gathered first and taken afterwards. Taking an item during the index loop would shift
// the later rows down and skip every item that directly follows a taken one.
void Tmysj::MoveEntries(QListWidget* from, QListWidget* to, bool all)
{
    QList<QListWidgetItem*> moving;
    for (int i = 0; i < from->count(); ++i)
        if (all || from->item(i)->isSelected())
            moving << from->item(i);
    // The row is looked up again for each item because every earlier take has moved it.
    for (QListWidgetItem* item : moving)
        to->addItem(from->takeItem(from->row(item)));
    // After a move of all entries the source is empty, so only the target needs a selection.
    if (all) {
        selectFirst(to);
    } else {
        selectFirst(from);
        selectFirst(to);
    }
}

void Tmysj::Button3Click()
{
    MoveEntries(ListBox1, ListBox2, false);
}

void Tmysj::Button4Click()
{
    MoveEntries(ListBox2, ListBox1, false);
}

void Tmysj::Button5Click()
{
    MoveEntries(ListBox1, ListBox2, true);
}

void Tmysj::Button6Click()
{
    MoveEntries(ListBox2, ListBox1, true);
}

// The name and the remembered dialog name are cleared, so a name chosen for one kind is not
// offered with the other kind's extension.
void Tmysj::SetUpFileKind(const QString& ext, const QString& filter, const QString& title)
{
    FilenameEdit1->defaultExt = ext;
    FilenameEdit1->filter = filter;
    FilenameEdit1->dialogTitle = title;
    FilenameEdit1->setText(QString());
    FilenameEdit1->dialogFileName.clear();
}

void Tmysj::radio_textClick()
{
    SetUpFileKind(QStringLiteral("txt"), QStringLiteral("Text File (*.txt)"),
                  QStringLiteral("Export bookmarks to text file    Save File "));
}

void Tmysj::radio_htmlClick()
{
    SetUpFileKind(QStringLiteral("htm"), QStringLiteral("Html File (*.htm)"),
                  QStringLiteral("Export Bookmarks to HTML file    Save File "));
}

void Tmysj::FilenameEdit1BeforeDialog()
{
    // The folder of the last backup or restore; a stored folder this machine lacks (the
    // default is a drive letter) gives the home folder.
    const QString folder = w_.common.backupRestorePath;
    FilenameEdit1->initialDir = !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

// Removes every double quote, so a pasted "C:/a b.txt" becomes C:/a b.txt. The text is set only
// when a quote was found.
void Tmysj::FilenameEdit1Exit()
{
    QString text = FilenameEdit1->text();
    if (text.contains(u'"'))
        FilenameEdit1->setText(text.remove(u'"'));
}

void Tmysj::b1Click()
{
    ExecuteExport();
}

void Tmysj::b2Click()
{
    reject();
}

// The vertical offset is measured from the main window's top. For example, with the dialog's frame
// at y 300, the main window's at y 100 and dy 20, ShowMessageAt gets 220.
void Tmysj::Message(const QString& text, bool error, int dx, int dy)
{
    w_.ShowMessageAt(text, error ? MessageKind::Error : MessageKind::Information, dx,
                     frameGeometry().top() - w_.frameGeometry().top() + dy);
}

void Tmysj::ExecuteExport()
{
    const bool html = radio_html->isChecked();
    // The selection is checked before the file name, so an empty ListBox2 is reported even when
    // the name is also missing.
    if (ListBox2->count() == 0) {
        Message(QStringLiteral("Category have not been selected!"), true, 10, 20);
        return;
    }
    // Return in the field runs the export without leaving it, so its quotes go here as well.
    FilenameEdit1Exit();
    const QString file = FilenameEdit1->text().trimmed();
    if (file.isEmpty()) {
        Message(html ? QStringLiteral("Please input filename!") : QStringLiteral("Please enter filename!"), true, 15,
                20);
        return;
    }

    // b1 and b2 stay disabled until this function returns, which is after Message, so the export
    // cannot be started twice while the result box is up.
    BusyState busy({b1, b2});
    QList<ExportChoice> choices;
    if (ListBox1->count() > 0)  // otherwise every entry is chosen: all of the user's bookmarks
        for (int i = 0; i < ListBox2->count(); ++i)
            choices << ChoiceOf(ListBox2->item(i));
    const Result<RowTable> rows = ExportRows(w_.A1, w_.currentUser, choices);
    // A failed query becomes the status, so a read failure and a write failure end in the same
    // message.
    Status written = rows.ok() ? Status() : Status(rows.error());
    if (written.ok())
        written = html ? ExportHtml(rows.value(), file) : ExportText(rows.value(), file);
    busy.endCursor();  // the box waits for a person, not for the export
    const QString succeeds =
        html ? QStringLiteral("Export Bookmarks succeeds! ") : QStringLiteral("Export Bookmarks succeeds");
    const QString fails = html ? QStringLiteral("Export Bookmarks fails!") : QStringLiteral("Export Bookmarks fails");
    Message(written.ok() ? succeeds : fails, !written.ok(), 10, 30);
}

// --- the menu command ------------------------------------------------------------------------

void ExportCommands::ExporttoIEBookmarks1Click()
{
    // The dialog lives on the stack for this command only, so each command builds it afresh with
    // new lists.
    Tmysj dialog(w_);
    w_.ShowModalDialog(&dialog);
}

}  // namespace varnelo
