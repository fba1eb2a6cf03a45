/*
 * Builds the four-tab "Search Bookmark" dialog and keeps it in step with a LastSearch that it
 * shares by reference. When shown, showInputs copies the remembered inputs into the controls, and
 * prepareToShow clears the flags and returns to the Local tab. Search checks the current tab,
 * records the kind of search in last_ and accepts; Close sets cancelled and rejects. done() then
 * writes every control back into last_, whichever way the dialog closes. currentInputs reads the
 * visible controls without changing last_. Escape and the title bar's close are refused, so only
 * the two buttons end the dialog.
 */
#include "gui/dialogs/searchdialog.h"

#include "core/install/helptopics.h"
#include "core/search/keywordhistory.h"
#include "core/search/websearchengines.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace varnelo {
namespace {

// These values follow the order in which the constructor adds the tabs; runSearch switches on the
// current tab index against them.
enum Page { LocalPage = 0, GlobalPage = 1, DuplicationPage = 2, OtherPage = 3 };

// The pages are small: the dialog keeps its fixed size, so the layouts stay tight.
void tighten(QLayout* layout)
{
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
}

}  // namespace

SearchDialog::SearchDialog(QWidget* mainWindow, LastSearch& last)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow),
      last_(last)
{
    setObjectName(QStringLiteral("searchDialog"));
    setProperty(DialogHost::kHelpTopicProperty, help::kSearch);
    setWindowTitle(QStringLiteral("Search Bookmark"));

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->addTab(createLocalPage(), QStringLiteral("Local"));
    pages->addTab(createGlobalPage(), QStringLiteral("Global"));
    pages->addTab(createDuplicationPage(), QStringLiteral("Duplication"));
    pages->addTab(createOtherPage(), QStringLiteral("Other"));

    searchButton = new QPushButton(QStringLiteral("&Search"), this);
    searchButton->setDefault(true);
    searchButton->setToolTip(QStringLiteral("根据包含的字符查询网站"));
    closeButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    closeButton->setToolTip(QStringLiteral("关闭查询窗口"));
    // Search goes through runSearch, which can refuse and keep the dialog open; Close goes through
    // closeDialog, which marks it cancelled.
    connect(searchButton, &QPushButton::clicked, this, &SearchDialog::runSearch);
    connect(closeButton, &QPushButton::clicked, this, &SearchDialog::closeDialog);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(searchButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // The dialog gets a fixed size from FitToTexts, which is why tighten keeps the page margins
    // small.
    FitToTexts(this, {309, 230}, Resizing::Fixed);
}

QWidget* SearchDialog::createLocalPage()
{
    auto* page = new QWidget;
    auto* textGroup = new QGroupBox(QStringLiteral("Text to search"), page);
    keywordBox = new QComboBox(textGroup);
    keywordBox->setEditable(true);
    keywordBox->setInsertPolicy(QComboBox::NoInsert);  // the history grows only through a search
    keywordBox->setToolTip(QStringLiteral("Input one or more keywords to search.") + u'\n'
                           + QStringLiteral("Keywords shall be separated with space"));
    auto* textLayout = new QVBoxLayout(textGroup);
    tighten(textLayout);
    textLayout->addWidget(keywordBox);

    auto* whereGroup = new QGroupBox(QStringLiteral("Where:"), page);
    titleBox = new QCheckBox(QStringLiteral("Title"), whereGroup);
    contentBox = new QCheckBox(QStringLiteral("Content"), whereGroup);
    descriptionBox = new QCheckBox(QStringLiteral("Description"), whereGroup);
    auto* whereLayout = new QHBoxLayout(whereGroup);
    tighten(whereLayout);
    // All three fields start checked; showInputs replaces them with the last choices when the
    // dialog is shown.
    for (QCheckBox* box : {titleBox, contentBox, descriptionBox}) {
        box->setChecked(true);
        whereLayout->addWidget(box);
    }

    auto* layout = new QVBoxLayout(page);
    tighten(layout);
    layout->addWidget(textGroup);
    layout->addWidget(whereGroup);
    layout->addStretch();
    return page;
}

// The engine list stays empty until loadEngines fills it.
QWidget* SearchDialog::createGlobalPage()
{
    auto* page = new QWidget;
    webWordsEdit = new QLineEdit(page);
    engineList = new QListWidget(page);
    auto* layout = new QGridLayout(page);
    tighten(layout);
    layout->addWidget(new QLabel(QStringLiteral("Text to search"), page), 0, 0);
    layout->addWidget(webWordsEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Search engine"), page), 1, 0, Qt::AlignTop);
    layout->addWidget(engineList, 1, 1);
    return page;
}

QWidget* SearchDialog::createDuplicationPage()
{
    auto* page = new QWidget;
    byTitleButton = new QRadioButton(QStringLiteral("Duplication bookmarks by website title"), page);
    // Whatever the caption says, this button stands for DuplicateBy::Address in showInputs and
    // readInputs.
    byAddressButton = new QRadioButton(QStringLiteral("Duplication bookmarks by site content"), page);
    byTitleButton->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    tighten(layout);
    layout->addWidget(byTitleButton);
    layout->addWidget(byAddressButton);
    layout->addStretch();
    return page;
}

QWidget* SearchDialog::createOtherPage()
{
    auto* page = new QWidget;
    recentButton = new QRadioButton(QStringLiteral("Recently"), page);
    recentCountBox = new QSpinBox(page);
    recentCountBox->setRange(1, 200);
    recentCountBox->setValue(1);
    showAfterLoginBox = new QCheckBox(QStringLiteral("Display these bookmarks after login"), page);
    visitedButton = new QRadioButton(QStringLiteral("Bookmarks visted times"), page);
    visitComparisonBox = new QComboBox(page);
    visitComparisonBox->addItems(
        {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<=")});
    visitComparisonBox->setCurrentIndex(0);
    visitCountBox = new QSpinBox(page);
    visitCountBox->setRange(0, 900000000);
    visitCountBox->setValue(1);
    subscribedButton = new QRadioButton(QStringLiteral("Bookmarks that has been subscribed"), page);
    markedButton = new QRadioButton(QStringLiteral("Bookmarks  that  has  been  marked"), page);
    // Checking it before the connect below is harmless, since the after-login box starts enabled,
    // which matches a checked recentButton.
    recentButton->setChecked(true);
    // Only the recent list can be shown at login.
    connect(recentButton, &QRadioButton::toggled, showAfterLoginBox, &QCheckBox::setEnabled);

    auto* recent = new QHBoxLayout;
    recent->addWidget(recentButton);
    recent->addWidget(recentCountBox);
    recent->addWidget(new QLabel(QStringLiteral("visited  bookmarks "), page));
    recent->addStretch();
    // The caption keeps its full width; the count gives way.
    visitedButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    visitCountBox->setMinimumWidth(40);
    visitCountBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* visited = new QHBoxLayout;
    visited->addWidget(visitedButton);
    visited->addWidget(visitComparisonBox);
    // The count box has stretch 1 and an Ignored width policy, so it takes what is left after the
    // caption and the operator, but never less than 40 pixels.
    visited->addWidget(visitCountBox, 1);
    auto* layout = new QVBoxLayout(page);
    tighten(layout);
    layout->addLayout(recent);
    layout->addWidget(showAfterLoginBox);
    layout->addLayout(visited);
    layout->addWidget(subscribedButton);
    layout->addWidget(markedButton);
    layout->addStretch();
    return page;
}

// A failed load leaves the list as it was, and so does an empty result, because the list is
// cleared only when there are engines to replace it. Each engine becomes a checkable item, checked
// when it is marked selected.
void SearchDialog::loadEngines(const QString& searchIniPath)
{
    const Result<QList<WebSearchEngine>> engines = WebSearchEngines::load(searchIniPath);
    if (!engines.ok())
        return;
    if (!engines->isEmpty())
        engineList->clear();
    for (const WebSearchEngine& engine : *engines) {
        auto* item = new QListWidgetItem(engine.title, engineList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(engine.selected ? Qt::Checked : Qt::Unchecked);
    }
}

// One flag per list item, in list order. The flags line up with the file's engines only while the
// list still holds what loadEngines put there.
Status SearchDialog::saveEngineSelection(const QString& searchIniPath)
{
    QList<bool> selected;
    for (int i = 0; i < engineList->count(); ++i)
        selected << (engineList->item(i)->checkState() == Qt::Checked);
    return WebSearchEngines::saveSelection(searchIniPath, selected);
}

// The inputs are restored before prepareToShow sets the tab and the focus, so the keyword box gets
// the focus with the remembered text already in it.
void SearchDialog::showEvent(QShowEvent* event)
{
    showInputs();
    prepareToShow();
    QDialog::showEvent(event);
}

// The flags are reset on each show, so a result from an earlier run cannot carry over to this one.
void SearchDialog::prepareToShow()
{
    PlaceOverMainWindow(this, mainWindow_, 44);
    cancelled = false;
    globalSearch = false;
    pages->setCurrentIndex(LocalPage);
    keywordBox->setFocus();
}

void SearchDialog::showInputs()
{
    // The combo is cleared and refilled from the stored history, then the last typed text is put
    // back as its edit text.
    keywordBox->clear();
    keywordBox->addItems(last_.keywordHistory);
    keywordBox->setEditText(last_.inputs.keywords);
    titleBox->setChecked(last_.inputs.inTitle);
    contentBox->setChecked(last_.inputs.inContent);
    descriptionBox->setChecked(last_.inputs.inDescription);
    (last_.inputs.duplicateBy == DuplicateBy::Title ? byTitleButton : byAddressButton)->setChecked(true);
    // Other kinds leave the choice of the "Other" page as it was last time.
    if (last_.kind == SearchKind::Recent) {
        recentButton->setChecked(true);
    } else if (last_.kind == SearchKind::Special) {
        switch (last_.inputs.special) {
        case SpecialChoice::Subscribed: subscribedButton->setChecked(true); break;
        case SpecialChoice::VisitTimes: visitedButton->setChecked(true); break;
        case SpecialChoice::Marked: markedButton->setChecked(true); break;
        }
    }
    recentCountBox->setValue(last_.inputs.recentCount);
    showAfterLoginBox->setChecked(last_.displayAfterLogin);
    // findText gives -1 for an operator that is not offered; max turns that into index 0, ">".
    visitComparisonBox->setCurrentIndex(std::max(0, visitComparisonBox->findText(last_.inputs.visitOperator)));
    // The stored count is clamped to 0 through the box's maximum before it is narrowed to int; for
    // example, 5000000000 shows as 900000000 and -3 shows as 0.
    visitCountBox->setValue(static_cast<int>(std::clamp<qint64>(last_.inputs.visitCount, 0, visitCountBox->maximum())));
}

// The history is taken from the combo's items in their current order. `special` changes only when
// one of the three special buttons is checked, so with "Recently" chosen it keeps its last value.
// The search kind is not touched here.
void SearchDialog::readInputs()
{
    last_.keywordHistory.clear();
    for (int i = 0; i < keywordBox->count(); ++i)
        last_.keywordHistory << keywordBox->itemText(i);
    last_.inputs.keywords = keywordBox->currentText();
    last_.inputs.inTitle = titleBox->isChecked();
    last_.inputs.inContent = contentBox->isChecked();
    last_.inputs.inDescription = descriptionBox->isChecked();
    last_.inputs.duplicateBy = byTitleButton->isChecked() ? DuplicateBy::Title : DuplicateBy::Address;
    if (subscribedButton->isChecked())
        last_.inputs.special = SpecialChoice::Subscribed;
    else if (visitedButton->isChecked())
        last_.inputs.special = SpecialChoice::VisitTimes;
    else if (markedButton->isChecked())
        last_.inputs.special = SpecialChoice::Marked;
    last_.inputs.recentCount = recentCountBox->value();
    last_.displayAfterLogin = showAfterLoginBox->isChecked();
    last_.inputs.visitOperator = visitComparisonBox->currentText();
    last_.inputs.visitCount = visitCountBox->value();
}

// When the dialog is hidden, the stored inputs already match the controls. When it is visible,
// readInputs is borrowed to read them, and the three fields it writes are restored afterwards, so
// last_ ends up exactly as it was.
SearchInputs SearchDialog::currentInputs()
{
    if (!isVisible())
        return last_.inputs;
    const SearchInputs kept = last_.inputs;
    const QStringList history = last_.keywordHistory;
    const bool afterLogin = last_.displayAfterLogin;
    readInputs();
    SearchInputs shown = last_.inputs;
    last_.inputs = kept;
    last_.keywordHistory = history;
    last_.displayAfterLogin = afterLogin;
    return shown;
}

// Both the stored text and the shown text change, so the keywords hold whether or not the dialog
// is on screen; done() would otherwise overwrite last_ from the combo.
void SearchDialog::takeKeywords(const QString& keywords)
{
    last_.inputs.keywords = keywords;
    keywordBox->setEditText(keywords);
}

// Without a showError handler the message is dropped, and runSearch still returns without
// accepting.
void SearchDialog::reportError(const QString& text)
{
    if (showError)
        showError(text);
}

// Each tab checks its own inputs and sets last_.kind, except Global, which leaves the kind as it
// was and is flagged through globalSearch. Any refusal returns before accept, so the dialog stays
// open.
void SearchDialog::runSearch()
{
    const int page = pages->currentIndex();
    switch (page) {
    case LocalPage: {
        SearchInputs asked;
        asked.keywords = keywordBox->currentText();
        asked.inTitle = titleBox->isChecked();
        asked.inContent = contentBox->isChecked();
        asked.inDescription = descriptionBox->isChecked();
        if (const QString problem = KeywordSearchProblem(asked); !problem.isEmpty()) {
            reportError(problem);
            return;
        }
        last_.kind = SearchKind::Keyword;
        QStringList offered;
        for (int i = 0; i < keywordBox->count(); ++i)
            offered << keywordBox->itemText(i);
        // Only a text that KeywordHistory accepts is added, trimmed and at the top of the list.
        if (KeywordHistory(offered).add(asked.keywords)) {  // a text already offered, in any case, stays put
            const QString typed = keywordBox->currentText();
            // Inserting can change the combo's current item and with it the edit text, so the
            // typed text is put back straight after.
            keywordBox->insertItem(0, asked.keywords.trimmed());
            keywordBox->setEditText(typed);
        }
        break;
    }
    case GlobalPage:
        if (webWordsEdit->text().trimmed().isEmpty()) {
            reportError(QStringLiteral("Please input text to search"));
            return;
        }
        break;
    case DuplicationPage: last_.kind = SearchKind::Duplicates; break;
    case OtherPage:
        if (recentButton->isChecked()) {
            last_.kind = SearchKind::Recent;
        } else {
            last_.kind = SearchKind::Special;
            last_.inputs.special = subscribedButton->isChecked() ? SpecialChoice::Subscribed
                                   : visitedButton->isChecked()  ? SpecialChoice::VisitTimes
                                                                 : SpecialChoice::Marked;
            last_.inputs.visitOperator = visitComparisonBox->currentText();
            last_.inputs.visitCount = visitCountBox->value();
        }
        break;
    // An unknown tab index returns without accepting.
    default: return;
    }
    globalSearch = page == GlobalPage;
    accept();
}

void SearchDialog::closeDialog()
{
    cancelled = true;
    reject();
}

// However the dialog closes, what it shows becomes the criteria the views read.
void SearchDialog::done(int result)
{
    // last_ is filled before QDialog::done emits finished and accepted or rejected and before exec
    // returns, so anything that reacts then reads the final criteria.
    readInputs();
    QDialog::done(result);
}

// Esc does not close the dialog; only its buttons do.
void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape is swallowed; other keys, and Escape with modifiers, go to QDialog as
    // usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Without a close button the dialog is left through its buttons alone.
void SearchDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event refuses a close from the title bar or the window manager. closeDialog
    // still works, because reject() reaches done() without passing through closeEvent.
    event->ignore();
}

}  // namespace varnelo
