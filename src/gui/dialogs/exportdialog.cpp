/*
 * Lets the user pick categories and subcategories of their bookmarks, a file kind and a file name,
 * then exports the matching bookmarks to a text or HTML file. On every show, prepareToShow resets
 * the dialog to the text kind, places it and fills the available list from the database. The move
 * buttons shift entries between the two sorted lists. Execute checks the choices and the name,
 * reads rows through ExportRows, writes them with ExportText or ExportHtml, and reports in a box
 * placed relative to this dialog.
 */
#include "gui/dialogs/exportdialog.h"

#include "core/common/log.h"
#include "core/install/helptopics.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/textfunctions.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/dialogs/interaction.h"

#include <QAction>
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
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnelo {
namespace {

// The least size the dialog keeps; FitToTexts only grows it from here.
constexpr QSize kDesignSize(520, 420);
// What stands beside the two lists in a row: the move buttons, frames and margins.
constexpr int kBesideTheLists = 200;
constexpr int kEntryPadding = 8;  // the item's own margins inside the list
// Item data roles holding the names as stored; ChoiceOf reads them back for the export.
constexpr int kCategoryRole = Qt::UserRole;
constexpr int kSubcategoryRole = Qt::UserRole + 1;

// An entry sorts by the names it stands for, alphabetically as the database lists them, not
// by its padded text.
class ChoiceItem : public QListWidgetItem {
public:
    ChoiceItem(const QString& text, const ExportChoice& choice) : QListWidgetItem(text)
    {
        setData(kCategoryRole, choice.category);
        setData(kSubcategoryRole, choice.subcategory);
    }

    // Used by the sorting lists, so every insertion, moved entries included, lands in name order.
    // Category comes first, then subcategory: Work/a comes before Work/b, whatever padding the
    // shown text has.
    bool operator<(const QListWidgetItem& other) const override
    {
        const int byCategory =
            CompareAlphabetically(data(kCategoryRole).toString(), other.data(kCategoryRole).toString());
        if (byCategory != 0)
            return byCategory < 0;
        return CompareAlphabetically(data(kSubcategoryRole).toString(), other.data(kSubcategoryRole).toString()) < 0;
    }
};

QPushButton* moveButton(QWidget* parent, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    // At least 40 by 26 pixels, so the one- and two-character captions still give a button that is
    // easy to click.
    b->setMinimumSize(b->sizeHint().expandedTo(QSize(40, 26)));
    return b;
}

QListWidget* entryList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    // Extended selection lets several entries move in one click.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    // The bars of the entries line up only in a fixed-pitch font.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

void selectFirst(QListWidget* list)
{
    // Cleared first, so an empty list ends with nothing selected rather than a stale selection.
    list->clearSelection();
    if (list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

// Restores the cursor and the buttons however the export ends.
class BusyState {
public:
    explicit BusyState(std::initializer_list<QWidget*> buttons) : buttons_(buttons)
    {
        // Each override pushes a cursor that needs exactly one restore; cursor_ records whether
        // that restore is still pending.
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
    void endCursor()
    {
        // endCursor may run early and again from the destructor; the flag keeps it to one restore.
        if (cursor_)
            QApplication::restoreOverrideCursor();
        cursor_ = false;
    }

private:
    QList<QWidget*> buttons_;
    bool cursor_ = true;
};

}  // namespace

ExportDialog::ExportDialog(DialogHost& host, Connection& db, std::function<QString()> currentUser,
                           std::function<QString()> backupFolder)
    : QDialog(&host.window(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host), db_(db), currentUser_(std::move(currentUser)), backupFolder_(std::move(backupFolder))
{
    setObjectName(QStringLiteral("exportDialog"));
    setProperty(DialogHost::kHelpTopicProperty, help::kExport);
    setWindowTitle(QStringLiteral("Export bookmarks to text or Html file"));

    auto* kind = new QGroupBox(QStringLiteral("Export Type"), this);
    textKindButton = new QRadioButton(QStringLiteral("Export to ASCII text file"), kind);
    htmlKindButton = new QRadioButton(QStringLiteral("Export to bookmark HTML file"), kind);
    textKindButton->setChecked(true);
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(textKindButton);
    kindRow->addWidget(htmlKindButton);
    kindRow->addStretch();

    auto* name = new QGroupBox(QStringLiteral("Input Filename"), this);
    fileNameEdit = new FileNameEdit(name);
    fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    fileNameEdit->edit->setToolTip(QStringLiteral("Please input filename or click right button select"));
    fileNameEdit->button->setToolTip(QStringLiteral("Open File Dialog ..."));
    // Going through the host lifts the main window's topmost state while the save dialog is up.
    fileNameEdit->chooseFile = [this](const FileRequest& request) { return host_.chooseSaveFile(request); };
    auto* nameRow = new QHBoxLayout(name);
    nameRow->addWidget(fileNameEdit);

    auto* select = new QGroupBox(QStringLiteral("Select Category to Export "), this);
    availableList = entryList(select);
    chosenList = entryList(select);
    auto* available = new QLabel(QStringLiteral("Available Category"), select);
    auto* chosen = new QLabel(QStringLiteral("Category Selected "), select);
    available->setBuddy(availableList);
    chosen->setBuddy(chosenList);
    selectButton = moveButton(select, QStringLiteral(">"), QStringLiteral("Select"));
    selectAllButton = moveButton(select, QStringLiteral(">>"), QStringLiteral("Select All"));
    removeButton = moveButton(select, QStringLiteral("<"), QStringLiteral("Remove"));
    removeAllButton = moveButton(select, QStringLiteral("<<"), QStringLiteral("Remove All"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {selectButton, selectAllButton, removeButton, removeAllButton})
        moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QGridLayout(select);
    lists->addWidget(available, 0, 0);
    lists->addWidget(chosen, 0, 2);
    lists->addWidget(availableList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(chosenList, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    executeButton = new QPushButton(QStringLiteral("E&xecute"), this);
    closeButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    executeButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(executeButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(kind);
    layout->addWidget(name);
    // Only the list group takes extra height when the dialog is enlarged.
    layout->addWidget(select, 1);
    layout->addLayout(buttons);
    // Sizes the empty dialog; prepareToShow fits it again once the lists are filled.
    FitToTexts(this, kDesignSize, Resizing::Free);

    connect(selectButton, &QPushButton::clicked, this, &ExportDialog::selectChosen);
    connect(removeButton, &QPushButton::clicked, this, &ExportDialog::removeChosen);
    connect(selectAllButton, &QPushButton::clicked, this, &ExportDialog::selectEverything);
    connect(removeAllButton, &QPushButton::clicked, this, &ExportDialog::removeEverything);
    // Only a change of kind sets the field up again; clicking the chosen kind keeps the name.
    connect(textKindButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseTextKind();
    });
    connect(htmlKindButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseHtmlKind();
    });
    connect(fileNameEdit, &FileNameEdit::beforeDialog, this, &ExportDialog::prepareFileDialog);
    connect(fileNameEdit, &FileNameEdit::exited, this, &ExportDialog::fileNameLeft);
    connect(executeButton, &QPushButton::clicked, this, &ExportDialog::executeClicked);
    connect(closeButton, &QPushButton::clicked, this, &ExportDialog::closeClicked);
}

void ExportDialog::showEvent(QShowEvent* event)
{
    prepareToShow();
    QDialog::showEvent(event);
}

ExportChoice ExportDialog::ChoiceOf(const QListWidgetItem* item)
{
    return {item->data(kCategoryRole).toString(), item->data(kSubcategoryRole).toString()};
}

void ExportDialog::prepareToShow()
{
    // Every show starts with the text kind, which also empties the file name.
    chooseTextKind();
    PlaceOverMainWindow(this, &host_.window(), 25);
    availableList->clear();
    chosenList->clear();
    const Result<QList<ExportChoice>> choices = ExportChoices(db_, currentUser_());
    // On a database error the lists stay empty, and the size and selection are left as they were.
    if (!choices.ok()) {
        host_.handleError(choices.message());
        return;
    }
    // Computed once over all choices and given to each ExportEntry, so every entry is padded to
    // the same width.
    const int width = ExportCategoryWidth(choices.value());
    for (const ExportChoice& choice : choices.value()) {
        // The entry shows the names; the item keeps them as stored, so that a name with
        // spaces around it or a "|" in it still finds its bookmarks.
        availableList->addItem(new ChoiceItem(ExportEntry(choice, width), choice));
    }
    // Both lists as wide as the longest entry, so names show whole, as far as the screen holds
    // two of them side by side; a longer entry scrolls sideways.
    int longest = 0;
    for (int i = 0; i < availableList->count(); ++i)
        longest = std::max(longest, availableList->fontMetrics().horizontalAdvance(availableList->item(i)->text()));
    // Half of what the screen leaves after kBesideTheLists: a 1920-pixel screen gives (1920 - 200)
    // / 2 = 860. With no screen, the longest entry is used as it is.
    const int room = screen() ? (screen()->availableGeometry().width() - kBesideTheLists) / 2 : longest;
    // Frame, scroll bar and item padding come on top. An entry of 300 pixels with a 1-pixel frame
    // and a 16-pixel scroll bar gives 300 + 2 + 16 + 8 = 326. max(0, room) keeps a very narrow
    // screen from giving a negative width.
    const int listWidth = std::min(longest, std::max(0, room)) + 2 * availableList->frameWidth()
                          + availableList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kEntryPadding;
    for (QListWidget* list : {availableList, chosenList})
        list->setMinimumWidth(listWidth);
    FitToTexts(this, kDesignSize, Resizing::Free);
    selectFirst(availableList);
}

void ExportDialog::moveEntries(QListWidget* from, QListWidget* to, bool all)
{
    QList<QListWidgetItem*> moving;
    // Gathered before any is taken, since takeItem shifts the later rows and taking inside the
    // index loop would skip entries.
    for (int i = 0; i < from->count(); ++i)
        if (all || from->item(i)->isSelected())
            moving << from->item(i);
    for (QListWidgetItem* item : moving)
        to->addItem(from->takeItem(from->row(item)));
    // After moving everything the source is empty, so only the target needs a selection.
    if (all) {
        selectFirst(to);
    } else {
        selectFirst(from);
        selectFirst(to);
    }
}

void ExportDialog::selectChosen()
{
    moveEntries(availableList, chosenList, false);
}

void ExportDialog::removeChosen()
{
    moveEntries(chosenList, availableList, false);
}

void ExportDialog::selectEverything()
{
    moveEntries(availableList, chosenList, true);
}

void ExportDialog::removeEverything()
{
    moveEntries(chosenList, availableList, true);
}

void ExportDialog::setUpFileKind(const QString& ext, const QString& filter, const QString& title)
{
    fileNameEdit->defaultExt = ext;
    fileNameEdit->filter = filter;
    fileNameEdit->dialogTitle = title;
    // Clears the typed name and the chooser's remembered file whenever the kind changes.
    fileNameEdit->setText(QString());
    fileNameEdit->dialogFileName.clear();
}

void ExportDialog::chooseTextKind()
{
    setUpFileKind(QStringLiteral("txt"), QStringLiteral("Text File (*.txt)"),
                  QStringLiteral("Export bookmarks to text file    Save File "));
}

void ExportDialog::chooseHtmlKind()
{
    setUpFileKind(QStringLiteral("htm"), QStringLiteral("Html File (*.html *.htm)"),
                  QStringLiteral("Export Bookmarks to HTML file    Save File "));
}

void ExportDialog::prepareFileDialog()
{
    // The folder of the last backup or restore; a stored folder this machine lacks (the
    // default is a drive letter) gives the home folder.
    const QString folder = backupFolder_();
    // An empty folder setting also falls back to the home folder.
    fileNameEdit->initialDir = !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void ExportDialog::fileNameLeft()
{
    QString text = fileNameEdit->text();
    // A quoted "notes.txt" becomes notes.txt; setText runs only when a quote was present.
    if (text.contains(u'"'))
        fileNameEdit->setText(text.remove(u'"'));
}

void ExportDialog::executeClicked()
{
    executeExport();
}

void ExportDialog::closeClicked()
{
    reject();
}

void ExportDialog::Message(const QString& text, bool error, int dx, int dy)
{
    // The host measures dy from the main window's top, so the dialog's offset is added. With the
    // main window's top at 100, the dialog's top at 125 and dy 20, the host gets 45, which puts
    // the box 20 pixels under this dialog's top.
    host_.showMessageAt(text, error ? MessageKind::Error : MessageKind::Information, dx,
                        frameGeometry().top() - host_.window().frameGeometry().top() + dy);
}

void ExportDialog::executeExport()
{
    const bool html = htmlKindButton->isChecked();
    // Checked before the file name, so this message wins when both are missing.
    if (chosenList->count() == 0) {
        Message(QStringLiteral("Category have not been selected!"), true, 10, 20);
        return;
    }
    // Return in the field runs the export without leaving it, so its quotes go here as well.
    fileNameLeft();
    // Trimmed only for the check and the export; the field keeps its spaces.
    const QString file = fileNameEdit->text().trimmed();
    if (file.isEmpty()) {
        Message(html ? QStringLiteral("Please input filename!") : QStringLiteral("Please enter filename!"), true, 15,
                20);
        return;
    }

    // Execute and Close stay disabled until the function returns on any path, when the destructor
    // enables them again.
    BusyState busy({executeButton, closeButton});
    QList<ExportChoice> choices;
    if (availableList->count() > 0)  // otherwise every entry is chosen: all of the user's bookmarks
        for (int i = 0; i < chosenList->count(); ++i)
            choices << ChoiceOf(chosenList->item(i));
    const Result<RowTable> rows = ExportRows(db_, currentUser_(), choices);
    // A query error becomes the write status, so one path reports both kinds of failure.
    Status written = rows.ok() ? Status() : Status(rows.error());
    if (written.ok())
        written = html ? ExportHtml(rows.value(), file) : ExportText(rows.value(), file);
    busy.endCursor();  // the box waits for a person, not for the export
    const QString succeeds =
        html ? QStringLiteral("Export Bookmarks succeeds! ") : QStringLiteral("Export Bookmarks succeeds");
    const QString fails = html ? QStringLiteral("Export Bookmarks fails!") : QStringLiteral("Export Bookmarks fails");
    // The log gets the detailed message; the box shows only the short text.
    if (!written.ok())
        LogFailure(fails, written.message());
    // An error box on failure and an information box on success, 30 pixels under this dialog's
    // top.
    Message(written.ok() ? succeeds : fails, !written.ok(), 10, 30);
}

}  // namespace varnelo
