/*
 * A modal search dialog with four tab pages: local keyword search, text for web search engines,
 * duplicate detection, and filters by recent visits, visit counts, subscriptions or marks. On each
 * show, showEvent copies the stored criteria and keyword history into the controls, then resets
 * the page and the result flags. The Search button validates the current page and accepts, and the
 * done override copies every control back into the public fields however the dialog ends.
 * LoadEngines and SaveEngineSelection tie each engine list row to a numbered engine section of an
 * ini file.
 */
#include "search/fiel_query.h"

#include "app/dialogs.h"
#include "platform/inifile.h"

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

// Values are tab indexes, so they must follow the order of the addTab calls in the constructor;
// Button1Click switches on the current tab index.
enum Page { LocalPage = 0, GlobalPage = 1, DuplicationPage = 2, OtherPage = 3 };

// Section of the engine file that holds the engine count; SearchWeb reads the same literal, so
// both must change together.
const QString kTotalSection = QStringLiteral("sum total");

// Row i of the engine list maps to "engine" plus i, counted from zero: row 0 reads engine0, row 2
// reads engine2.
QString engineSection(int i)
{
    return QStringLiteral("engine") + QString::number(i);
}

// The pages are small: the dialog keeps its fixed size, so the layouts stay tight.
void tighten(QLayout* layout)
{
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
}

}  // namespace

// The window flags keep the title bar but give no close, minimise or system-menu buttons. The
// pages must be built before the last statement reads SpinEdit2, which only createOtherPage
// creates.
Tmyquery::Tmyquery(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("myquery"));
    setWindowTitle(QStringLiteral("Search Bookmark"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createLocalPage(), QStringLiteral("Local"));
    PageControl1->addTab(createGlobalPage(), QStringLiteral("Global"));
    PageControl1->addTab(createDuplicationPage(), QStringLiteral("Duplication"));
    PageControl1->addTab(createOtherPage(), QStringLiteral("Other"));

    Button1 = new QPushButton(QStringLiteral("&Search"), this);
    Button1->setDefault(true);
    Button1->setToolTip(QStringLiteral("根据包含的字符查询网站"));
    Button2 = new QPushButton(QStringLiteral("Cl&ose"), this);
    Button2->setToolTip(QStringLiteral("关闭查询窗口"));
    connect(Button1, &QPushButton::clicked, this, &Tmyquery::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tmyquery::Button2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    setFixedSize(309, 230);

    // The visit count starts where its box does, so the first show keeps the box at 1.
    inputs.visitCount = SpinEdit2->value();
}

// The page is returned without a parent; addTab in the constructor takes ownership. All three
// places start checked, since Button1Click refuses a search with none of them checked.
QWidget* Tmyquery::createLocalPage()
{
    auto* page = new QWidget;
    auto* textGroup = new QGroupBox(QStringLiteral("Text to search"), page);
    edit1 = new QComboBox(textGroup);
    edit1->setEditable(true);
    edit1->setInsertPolicy(QComboBox::NoInsert);  // the history grows only through a search
    edit1->setToolTip(QStringLiteral("Input one or more keywords to search.") + u'\n'
                      + QStringLiteral("Keywords shall be separated with space"));
    auto* textLayout = new QVBoxLayout(textGroup);
    tighten(textLayout);
    textLayout->addWidget(edit1);

    auto* whereGroup = new QGroupBox(QStringLiteral("Where:"), page);
    CheckBox1 = new QCheckBox(QStringLiteral("Title"), whereGroup);
    CheckBox2 = new QCheckBox(QStringLiteral("Content"), whereGroup);
    CheckBox4 = new QCheckBox(QStringLiteral("Description"), whereGroup);
    auto* whereLayout = new QHBoxLayout(whereGroup);
    tighten(whereLayout);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox4}) {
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

// The engine list starts empty; LoadEngines fills it with one checkable row per engine section,
// and SearchWeb reads the check of row i as engine i.
QWidget* Tmyquery::createGlobalPage()
{
    auto* page = new QWidget;
    Edit2 = new QLineEdit(page);
    myCheckBox = new QListWidget(page);
    auto* layout = new QGridLayout(page);
    tighten(layout);
    layout->addWidget(new QLabel(QStringLiteral("Text to search"), page), 0, 0);
    layout->addWidget(Edit2, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Search engine"), page), 1, 0, Qt::AlignTop);
    layout->addWidget(myCheckBox, 1, 1);
    return page;
}

// Both buttons share the page as parent, so Qt lets at most one be checked, and just_name starts
// checked; ControlsToFields maps just_name to Title and anything else to Address.
QWidget* Tmyquery::createDuplicationPage()
{
    auto* page = new QWidget;
    just_name = new QRadioButton(QStringLiteral("Duplication bookmarks by website title"), page);
    just_address = new QRadioButton(QStringLiteral("Duplication bookmarks by site content"), page);
    just_name->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    tighten(layout);
    layout->addWidget(just_name);
    layout->addWidget(just_address);
    layout->addStretch();
    return page;
}

// The four radio buttons share the page as parent and so exclude each other. SpinEdit1 takes a
// recent count from 1 to 200, SpinEdit2 a visit count from 0 to 900000000, and ComboBox1 the
// comparison, with ">" at index 0 as the default.
QWidget* Tmyquery::createOtherPage()
{
    auto* page = new QWidget;
    RadioButton3 = new QRadioButton(QStringLiteral("Recently"), page);
    SpinEdit1 = new QSpinBox(page);
    SpinEdit1->setRange(1, 200);
    SpinEdit1->setValue(1);
    CheckBox3 = new QCheckBox(QStringLiteral("Display these bookmarks after login"), page);
    RadioButton2 = new QRadioButton(QStringLiteral("Bookmarks visted times"), page);
    ComboBox1 = new QComboBox(page);
    ComboBox1->addItems(
        {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<=")});
    ComboBox1->setCurrentIndex(0);
    SpinEdit2 = new QSpinBox(page);
    SpinEdit2->setRange(0, 900000000);
    SpinEdit2->setValue(1);
    RadioButton1 = new QRadioButton(QStringLiteral("Bookmarks that has been subscribed"), page);
    RadioButton4 = new QRadioButton(QStringLiteral("Bookmarks  that  has  been  marked"), page);
    // The connection comes after the initial check, so CheckBox3 starts enabled only because
    // widgets are enabled by default; from then on it follows RadioButton3's toggles.
    RadioButton3->setChecked(true);
    // Only the recent list can be shown at login.
    connect(RadioButton3, &QRadioButton::toggled, CheckBox3, &QCheckBox::setEnabled);

    auto* recent = new QHBoxLayout;
    recent->addWidget(RadioButton3);
    recent->addWidget(SpinEdit1);
    recent->addWidget(new QLabel(QStringLiteral("visited  bookmarks "), page));
    recent->addStretch();
    // The caption keeps its full width; the count gives way.
    RadioButton2->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    SpinEdit2->setMinimumWidth(40);
    // The Ignored horizontal policy lets the count shrink to its 40-pixel minimum, and the stretch
    // factor of 1 below gives it whatever width the caption and operator leave.
    SpinEdit2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* visited = new QHBoxLayout;
    visited->addWidget(RadioButton2);
    visited->addWidget(ComboBox1);
    visited->addWidget(SpinEdit2, 1);
    auto* layout = new QVBoxLayout(page);
    tighten(layout);
    layout->addLayout(recent);
    layout->addWidget(CheckBox3);
    layout->addLayout(visited);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton4);
    layout->addStretch();
    return page;
}

// A file that fails to load leaves the list as it was, and so does a count of zero or less. A
// positive count clears the list and adds one row per section: count 3 gives rows titled from
// engine0, engine1 and engine2.
void Tmyquery::LoadEngines(const QString& searchIniPath)
{
    Result<IniFile> ini = IniFile::load(searchIniPath);
    if (!ini.ok())
        return;
    const qint64 count = ini->readInteger(kTotalSection, QStringLiteral("count"), 0);
    if (count > 0)
        myCheckBox->clear();
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(ini->readString(engineSection(i), QStringLiteral("title")), myCheckBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The comparison with "true" is exact and case-sensitive, so "True" or any other value
        // leaves the row unchecked.
        const bool selected = ini->readString(engineSection(i), QStringLiteral("selected")) == u"true";
        item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    }
}

// The file is loaded afresh, so a load failure is returned before anything is written. Row i
// writes "true" or "false" only to the selected key of engine i, and then the whole file is saved.
Status Tmyquery::SaveEngineSelection(const QString& searchIniPath)
{
    Result<IniFile> loaded = IniFile::load(searchIniPath);
    if (!loaded.ok())
        return loaded.error();
    IniFile& ini = loaded.value();
    for (int i = 0; i < myCheckBox->count(); ++i)
        ini.writeString(engineSection(i), QStringLiteral("selected"),
                        myCheckBox->item(i)->checkState() == Qt::Checked ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
    return ini.save();
}

// Controls are restored before FormShow, so its page switch and focus act on the restored
// controls; both happen before the base class shows the window.
void Tmyquery::showEvent(QShowEvent* event)
{
    FieldsToControls();
    FormShow();
    QDialog::showEvent(event);
}

void Tmyquery::FormShow()
{
    PlaceOverMainWindow(this, mainWindow_, 44);
    // Both result flags are reset so values from the previous run cannot carry into this one.
    cancelled = false;
    globalSearch = false;
    PageControl1->setCurrentIndex(LocalPage);
    edit1->setFocus();
}

void Tmyquery::FieldsToControls()
{
    // The history is refilled before the edit text is set, because clearing and adding items can
    // replace the edit text; setting it last keeps the stored keywords.
    edit1->clear();
    edit1->addItems(keywordHistory);
    edit1->setEditText(inputs.keywords);
    CheckBox1->setChecked(inputs.inTitle);
    CheckBox2->setChecked(inputs.inContent);
    CheckBox4->setChecked(inputs.inDescription);
    (inputs.duplicateBy == DuplicateBy::Title ? just_name : just_address)->setChecked(true);
    // Other kinds leave the choice of the "Other" page as it was last time.
    if (searchKind == SearchKind::Recent) {
        RadioButton3->setChecked(true);
    } else if (searchKind == SearchKind::Special) {
        switch (inputs.special) {
        case SpecialChoice::Subscribed: RadioButton1->setChecked(true); break;
        case SpecialChoice::VisitTimes: RadioButton2->setChecked(true); break;
        case SpecialChoice::Marked: RadioButton4->setChecked(true); break;
        }
    }
    SpinEdit1->setValue(inputs.recentCount);
    CheckBox3->setChecked(displayAfterLogin);
    // findText returns -1 for an operator not in the list, and max turns that into index 0, ">".
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(inputs.visitOperator)));
    // The value is clamped while still 64-bit, so the int cast cannot truncate: 5000000000 shows
    // as 900000000 and -3 as 0.
    SpinEdit2->setValue(static_cast<int>(std::clamp<qint64>(inputs.visitCount, 0, SpinEdit2->maximum())));
}

// The inverse of FieldsToControls, run from done. The history keeps the combo's order, newest
// first, because Button1Click inserts at index 0. With RadioButton3 checked, inputs.special keeps
// its earlier value, and searchKind is never set here.
void Tmyquery::ControlsToFields()
{
    keywordHistory.clear();
    for (int i = 0; i < edit1->count(); ++i)
        keywordHistory << edit1->itemText(i);
    inputs.keywords = edit1->currentText();
    inputs.inTitle = CheckBox1->isChecked();
    inputs.inContent = CheckBox2->isChecked();
    inputs.inDescription = CheckBox4->isChecked();
    inputs.duplicateBy = just_name->isChecked() ? DuplicateBy::Title : DuplicateBy::Address;
    if (RadioButton1->isChecked())
        inputs.special = SpecialChoice::Subscribed;
    else if (RadioButton2->isChecked())
        inputs.special = SpecialChoice::VisitTimes;
    else if (RadioButton4->isChecked())
        inputs.special = SpecialChoice::Marked;
    inputs.recentCount = SpinEdit1->value();
    displayAfterLogin = CheckBox3->isChecked();
    inputs.visitOperator = ComboBox1->currentText();
    inputs.visitCount = SpinEdit2->value();
}

void Tmyquery::reportError(const QString& text)
{
    // Without a showError callback the message is dropped, but the caller still returns and the
    // dialog stays open.
    if (showError)
        showError(text);
}

// A failed check on the current page reports and returns with the dialog still open. On success
// searchKind is set for every page but Global, globalSearch records whether Global was the page,
// and accept reaches the done override.
void Tmyquery::Button1Click()
{
    const int page = PageControl1->currentIndex();
    switch (page) {
    case LocalPage: {
        if (!CheckBox1->isChecked() && !CheckBox2->isChecked() && !CheckBox4->isChecked()) {
            reportError(QStringLiteral("Please select range to search"));
            return;
        }
        // Only the trimmed text is tested, so input made only of spaces counts as empty.
        const QString text = edit1->currentText().trimmed();
        if (text.isEmpty()) {
            reportError(QStringLiteral("Please input text to search"));
            return;
        }
        searchKind = SearchKind::Keyword;
        if (edit1->findText(text, Qt::MatchFixedString) < 0) {  // fixed strings match without regard to case
            // Inserting at the top can replace the edit text, so what was typed is put back: with
            // " rss " typed, the history gains "rss" and inputs.keywords later receives " rss ".
            const QString typed = edit1->currentText();
            edit1->insertItem(0, text);
            edit1->setEditText(typed);
        }
        break;
    }
    // The Global page leaves searchKind unchanged, so it still names the kind of the last local
    // search.
    case GlobalPage:
        if (Edit2->text().trimmed().isEmpty()) {
            reportError(QStringLiteral("Please input text to search"));
            return;
        }
        break;
    case DuplicationPage: searchKind = SearchKind::Duplicates; break;
    case OtherPage:
        if (RadioButton3->isChecked()) {
            searchKind = SearchKind::Recent;
        } else {
            searchKind = SearchKind::Special;
            inputs.special = RadioButton1->isChecked()   ? SpecialChoice::Subscribed
                             : RadioButton2->isChecked() ? SpecialChoice::VisitTimes
                                                         : SpecialChoice::Marked;
            inputs.visitOperator = ComboBox1->currentText();
            inputs.visitCount = SpinEdit2->value();
        }
        break;
    default: return;
    }
    globalSearch = page == GlobalPage;
    accept();
}

void Tmyquery::Button2Click()
{
    // The flag is set before reject because done still copies the controls into the fields, and
    // the caller must tell a cancelled run from an accepted one.
    cancelled = true;
    reject();
}

// However the dialog closes, what it shows becomes the criteria the views read.
void Tmyquery::done(int result)
{
    ControlsToFields();
    QDialog::done(result);
}

// Esc does not close the dialog; only its buttons do.
void Tmyquery::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Without a close button the dialog is left through its buttons alone.
void Tmyquery::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

}  // namespace varnelo
