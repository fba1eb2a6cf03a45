/*
 * Builds the five-tab preferences dialog and moves a Preferences value into and out of its
 * controls. The Font and Color tabs do not keep their settings in widgets: each row holds its
 * value in fonts_ or colours_, a chooser button changes that value through the DialogHost, and
 * showFont or showColour repaints the row's sample or swatch from it. load fills those rows and
 * every control from a Preferences, and values copies a base Preferences and writes the shown
 * fields over it. Calling values before load gives back the rows' starting values, such as colour
 * 0. "&Apply" only accepts and "Cl&ose" only rejects; the dialog itself stores nothing.
 */
#include "gui/dialogs/preferencesdialog.h"

#include "core/store/schema.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/widgets/viewlook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// A "..." tool button named `name`, with `hint` as its tool tip; the font colour button later
// swaps the text for "A".
QToolButton* ChooserButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

// The range is set before the value, so QSpinBox clamps `initial` into [low, high] instead of
// keeping a value the range then cuts.
QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int initial)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(initial);
    return box;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton* RadioButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The create*Page calls also set the public widget pointers, so none of them is null once the
// constructor returns.
PreferencesDialog::PreferencesDialog(DialogHost& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    // kHelpTopic (22) is stored as a property under the key DialogHost defines.
    setProperty(DialogHost::kHelpTopicProperty, kHelpTopic);
    // Left through its buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // The tab order here fixes the tab indices; setCurrentIndex(0) opens the dialog on "Font".
    pages->addTab(createFontPage(), QStringLiteral("Font"));
    pages->addTab(createColourPage(), QStringLiteral("Color"));
    pages->addTab(createShowPage(), QStringLiteral("Show"));
    pages->addTab(createMenuPage(), QStringLiteral("Menu"));
    pages->addTab(createOtherPage(), QStringLiteral("Other"));
    pages->setCurrentIndex(0);

    applyButton = new QPushButton(QStringLiteral("&Apply"), this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    // Apply is the default button, so Enter applies; with autoDefault off, Close does not take
    // over Enter when it has the focus.
    applyButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    // Apply closes with Accepted and Close with Rejected; values() is the only way the choices
    // leave the dialog.
    connect(applyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
}

// Each table row fills the fonts_ slot named by its id and one grid line, and the button lambdas
// capture that id, so the rows could be reordered here without mixing up the slots.
QWidget* PreferencesDialog::createFontPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    struct Row {
        FontRowId id;
        const char* label;
        const char* name;
        bool colour;
    };
    const Row rows[] = {{ActiveTabRow, "Active Category", "activeTab", true},
                        {InactiveTabRow, "Noactive Category", "inactiveTab", true},
                        {BarRow, "Subcategory Button", "bar", false},
                        {RatingRow, "Site Rating Column", "rating", true},
                        {TitleRow, "Site Title Column", "title", true}};
    int line = 0;
    for (const Row& r : rows) {
        FontRow& row = fonts_[r.id];
        const QString name = QString::fromLatin1(r.name);
        // carriesColour is false only for the subcategory button row; showFont then paints that
        // sample in the dialog's own text colour.
        row.carriesColour = r.colour;
        row.sample = new QLineEdit(QStringLiteral("Sample"), page);
        row.sample->setObjectName(name + QStringLiteral("Sample"));
        row.sample->setReadOnly(true);
        row.sample->setMinimumHeight(30);
        QToolButton* font = ChooserButton(page, name + QStringLiteral("FontButton"), QStringLiteral("Change Font..."));
        // The id is captured by value, so each button opens the chooser for its own row even after
        // the loop has moved on.
        connect(font, &QToolButton::clicked, this, [this, id = r.id] { chooseFont(id); });
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), page), line, 0);
        grid->addWidget(row.sample, line, 1);
        grid->addWidget(font, line, 2);
        // Qt's font chooser has no colour, so the rows whose font has one get a second chooser.
        if (r.colour) {
            QToolButton* colour =
                ChooserButton(page, name + QStringLiteral("FontColourButton"), QStringLiteral("Change Font Color..."));
            colour->setText(QStringLiteral("A"));
            connect(colour, &QToolButton::clicked, this, [this, id = r.id] { chooseFontColour(id); });
            grid->addWidget(colour, line, 3);
        }
        ++line;
    }
    // The named sample pointers are copied from fonts_ only after the loop, because each row
    // creates its sample inside it.
    activeTabSample = fonts_[ActiveTabRow].sample;
    inactiveTabSample = fonts_[InactiveTabRow].sample;
    barSample = fonts_[BarRow].sample;
    ratingSample = fonts_[RatingRow].sample;
    titleSample = fonts_[TitleRow].sample;
    grid->setRowStretch(line, 1);
    return page;
}

// Works like the font page: each row fills colours_[id] and a chooser that captures the id, and
// the named swatch pointers are copied afterwards.
QWidget* PreferencesDialog::createColourPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    struct Row {
        ColourRowId id;
        const char* label;
        const char* name;
    };
    const Row rows[] = {{PanelRow, "Main Tool  Bar", "panel"},
                        {BarColourRow, "Subcategory  Bar", "bar"},
                        {GridRow, "Grid Background", "grid"},
                        {SubscribedRow, "Site Subscribed", "subscribed"},
                        {MarkedRow, "Site Marked", "marked"}};
    int line = 0;
    for (const Row& r : rows) {
        ColourRow& row = colours_[r.id];
        const QString name = QString::fromLatin1(r.name);
        row.swatch = new QFrame(page);
        row.swatch->setObjectName(name + QStringLiteral("Swatch"));
        row.swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Without an auto-filled background the frame would not paint the Window colour that
        // showColour puts in its palette.
        row.swatch->setAutoFillBackground(true);
        row.swatch->setMinimumSize(120, 24);
        QToolButton* button =
            ChooserButton(page, name + QStringLiteral("ColourButton"), QStringLiteral("Change Color..."));
        connect(button, &QToolButton::clicked, this, [this, id = r.id] { chooseColour(id); });
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), page), line, 0);
        grid->addWidget(row.swatch, line, 1);
        grid->addWidget(button, line, 2);
        ++line;
    }
    panelSwatch = colours_[PanelRow].swatch;
    barSwatch = colours_[BarColourRow].swatch;
    gridSwatch = colours_[GridRow].swatch;
    subscribedSwatch = colours_[SubscribedRow].swatch;
    markedSwatch = colours_[MarkedRow].swatch;
    grid->setRowStretch(line, 1);
    return page;
}

// The checked and default states set here only hold until load overwrites them from the settings.
QWidget* PreferencesDialog::createShowPage()
{
    auto* page = new QWidget;
    auto* sortGroup = new QGroupBox(QStringLiteral("Sort by"), page);
    sortByRatingButton = RadioButton(sortGroup, "sortByRatingButton", QStringLiteral("Web Site Rating"));
    sortByTitleButton = RadioButton(sortGroup, "sortByTitleButton", QStringLiteral("Title (Alphabetical)"));
    sortByVisitsButton = RadioButton(sortGroup, "sortByVisitsButton", QStringLiteral("Times site vistited"));
    sortByRatingButton->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sortGroup);
    for (QRadioButton* b : {sortByRatingButton, sortByTitleButton, sortByVisitsButton})
        sortLayout->addWidget(b);

    auto* orderGroup = new QGroupBox(QStringLiteral("Order "), page);
    ascendingButton = RadioButton(orderGroup, "ascendingButton", QStringLiteral("Ascending"));
    descendingButton = RadioButton(orderGroup, "descendingButton", QStringLiteral("Descending"));
    ascendingButton->setChecked(true);
    auto* orderLayout = new QVBoxLayout(orderGroup);
    orderLayout->addWidget(ascendingButton);
    orderLayout->addWidget(descendingButton);
    orderLayout->addStretch(1);

    auto* columns = new QGroupBox(QStringLiteral("Columns to be displayed"), page);
    auto* grid = new QGridLayout(columns);
    ratingColumnBox = CheckBox(columns, "ratingColumnBox", QStringLiteral("Site Rating"));
    ratingWidthBox = SpinBox(columns, "ratingWidthBox", 20, 100, 40);
    titleColumnBox = CheckBox(columns, "titleColumnBox", QStringLiteral("Site Title"));
    titleColumnBox->setChecked(true);  // the title is always shown
    titleColumnBox->setEnabled(false);
    titleWidthBox = SpinBox(columns, "titleWidthBox", 50, 800, 250);
    contentColumnBox = CheckBox(columns, "contentColumnBox", QStringLiteral("Content"));
    contentWidthBox = SpinBox(columns, "contentWidthBox", 50, 800, 200);
    descriptionColumnBox = CheckBox(columns, "descriptionColumnBox", QStringLiteral("Description"));
    descriptionWidthBox = SpinBox(columns, "descriptionWidthBox", 50, 800, 200);
    const std::pair<QCheckBox*, QSpinBox*> rows[] = {{ratingColumnBox, ratingWidthBox},
                                                     {titleColumnBox, titleWidthBox},
                                                     {contentColumnBox, contentWidthBox},
                                                     {descriptionColumnBox, descriptionWidthBox}};
    int line = 0;
    for (const auto& [box, width] : rows) {
        grid->addWidget(box, line, 0);
        grid->addWidget(new QLabel(QStringLiteral("Column Width:"), columns), line, 1);
        grid->addWidget(width, line, 2);
        // The title box stays checked and disabled, so its width box needs no link. toggled fires
        // only on a change, which is why load also sets each width box's enabled state itself.
        if (box != titleColumnBox)
            connect(box, &QCheckBox::toggled, width, &QSpinBox::setEnabled);
        ++line;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(sortGroup);
    top->addWidget(orderGroup);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(columns);
    layout->addStretch(1);
    return page;
}

// Rows 0 to 1 and 3 to 4 hold the two captions with their spin boxes; row 2 is a 16-pixel gap and
// row 5 takes the stretch.
QWidget* PreferencesDialog::createMenuPage()
{
    auto* page = new QWidget;
    trayTitleWidthBox = SpinBox(page, "trayTitleWidthBox", 15, 300, 15);
    trayEntriesBox = SpinBox(page, "trayEntriesBox", 1, 100, 1);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Characters of a site title which display on"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("system tray menu is no more than"), page), 1, 0);
    grid->addWidget(trayTitleWidthBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number of the sites title which display on"), page), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("system tray menu is no more than"), page), 4, 0);
    grid->addWidget(trayEntriesBox, 4, 1);
    grid->setRowMinimumHeight(2, 16);
    grid->setRowStretch(5, 1);
    return page;
}

// The recent count runs from 1 to 200 and the band count from 1 to 30; load replaces both starting
// values.
QWidget* PreferencesDialog::createOtherPage()
{
    auto* page = new QWidget;
    auto* afterLogin = new QGroupBox(QStringLiteral("After Login"), page);
    recentAfterLoginBox = CheckBox(afterLogin, "recentAfterLoginBox", QStringLiteral("Auto display recently"));
    recentCountBox = SpinBox(afterLogin, "recentCountBox", 1, 200, 1);
    openSubscribedBox = CheckBox(afterLogin, "openSubscribedBox", QStringLiteral("Auto browse all subscribed sites"));
    auto* group = new QGridLayout(afterLogin);
    group->addWidget(recentAfterLoginBox, 0, 0);
    group->addWidget(recentCountBox, 0, 1);
    group->addWidget(new QLabel(QStringLiteral("bookmarks visited in Search Result"), afterLogin), 1, 0, 1, 2);
    group->addWidget(openSubscribedBox, 2, 0, 1, 2);

    keepBandResultsBox = CheckBox(page, "keepBandResultsBox", QStringLiteral("Auto display recently "));
    bandCountBox = SpinBox(page, "bandCountBox", 1, 30, 10);
    noteHintBox = CheckBox(page, "noteHintBox", QStringLiteral("Show bookmark description in Hint"));
    rowSpacingBox = new QComboBox(page);
    rowSpacingBox->setObjectName(QStringLiteral("rowSpacingBox"));
    // The index of these items is what values stores as rowSpacing: 0 Wide, 1 Normal, 2 Narrow.
    rowSpacingBox->addItems({QStringLiteral("Wide"), QStringLiteral("Normal"), QStringLiteral("Narrow")});

    auto* grid = new QGridLayout;
    grid->addWidget(keepBandResultsBox, 0, 0);
    grid->addWidget(bandCountBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("bookmarks searched in IE tool bar"), page), 1, 0, 1, 2);
    grid->addWidget(noteHintBox, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Row spacing of bookmarks:"), page), 3, 0);
    grid->addWidget(rowSpacingBox, 3, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(afterLogin);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

// The sort field and order map onto the radio buttons; the colours and fonts go into their rows
// before the samples are repainted.
void PreferencesDialog::load(const Preferences& p)
{
    const ViewSettings& v = p.view;
    // An unknown field or order leaves the first entry chosen.
    if (p.sort.field == schema::bookmark::kTitle)
        sortByTitleButton->setChecked(true);
    else if (p.sort.field == schema::bookmark::kVisits)
        sortByVisitsButton->setChecked(true);
    else
        sortByRatingButton->setChecked(true);
    (p.sort.order == u"desc" ? descendingButton : ascendingButton)->setChecked(true);
    // A stored spacing outside the three items falls back to index 1, "Normal"; for example, -1 or
    // 3 both show Normal.
    rowSpacingBox->setCurrentIndex(v.rowSpacing >= 0 && v.rowSpacing < rowSpacingBox->count() ? v.rowSpacing : 1);

    colours_[PanelRow].colour = v.panelColour;
    colours_[BarColourRow].colour = v.barColour;
    colours_[GridRow].colour = v.gridColour;
    colours_[SubscribedRow].colour = v.subscribeColour;
    colours_[MarkedRow].colour = v.markColour;
    // Each swatch is repainted after all five colours are set, since showColour reads only the
    // row's stored value.
    for (int row = 0; row < ColourRowCount; ++row)
        showColour(ColourRowId(row));

    fonts_[RatingRow].font = v.ratingFont;
    fonts_[TitleRow].font = v.titleFont;
    fonts_[ActiveTabRow].font = v.activeTabFont;
    fonts_[InactiveTabRow].font = v.inactiveTabFont;
    fonts_[BarRow].font = v.barFont;
    // Italic is kept only for the subcategory buttons' font; the other rows have no italic setting
    // to load.
    fonts_[BarRow].italic = v.barItalic;
    for (int row = 0; row < FontRowCount; ++row)
        showFont(FontRowId(row));

    // A hidden column's box shows the usual width, not the one it had.
    ratingColumnBox->setChecked(v.ratingVisible);
    // 40 and the 200s below match the starting values the spin boxes get when the Show page is
    // built.
    ratingWidthBox->setValue(v.ratingVisible ? v.ratingWidth : 40);
    titleWidthBox->setValue(v.titleWidth);
    contentColumnBox->setChecked(v.contentVisible);
    contentWidthBox->setValue(v.contentVisible ? v.contentWidth : 200);
    descriptionColumnBox->setChecked(v.descriptionVisible);
    descriptionWidthBox->setValue(v.descriptionVisible ? v.descriptionWidth : 200);
    // The width boxes follow their check boxes by hand here, because setChecked to an unchanged
    // state emits no toggled signal.
    ratingWidthBox->setEnabled(v.ratingVisible);
    contentWidthBox->setEnabled(v.contentVisible);
    descriptionWidthBox->setEnabled(v.descriptionVisible);

    openSubscribedBox->setChecked(p.autoOpenSubscribed);
    keepBandResultsBox->setChecked(p.keepBandResults);
    noteHintBox->setChecked(v.showNoteHint);
    recentAfterLoginBox->setChecked(p.recentAfterLogin);
    recentCountBox->setValue(p.recentCount);
    bandCountBox->setValue(p.bandCount);
    trayTitleWidthBox->setValue(v.trayTitleWidth);
    trayEntriesBox->setValue(v.trayEntries);
}

// Copying `base` first keeps every field the dialog does not show, such as the bar font's colour,
// as it was.
Preferences PreferencesDialog::values(const Preferences& base) const
{
    Preferences p = base;
    ViewSettings& v = p.view;
    // Anything other than Title or Visits is stored as rating, the same choice load falls back to.
    p.sort.field = sortByTitleButton->isChecked()    ? QString(schema::bookmark::kTitle)
                   : sortByVisitsButton->isChecked() ? QString(schema::bookmark::kVisits)
                                                     : QString(schema::bookmark::kRating);
    p.sort.order = descendingButton->isChecked() ? QStringLiteral("desc") : QStringLiteral("asc");
    // The combo always holds three items, so the stored index is 0, 1 or 2.
    v.rowSpacing = rowSpacingBox->currentIndex();
    v.panelColour = colours_[PanelRow].colour;
    v.barColour = colours_[BarColourRow].colour;
    v.gridColour = colours_[GridRow].colour;
    v.ratingFont = fonts_[RatingRow].font;
    v.titleFont = fonts_[TitleRow].font;
    p.autoOpenSubscribed = openSubscribedBox->isChecked();
    v.markColour = colours_[MarkedRow].colour;
    p.keepBandResults = keepBandResultsBox->isChecked();
    v.ratingVisible = ratingColumnBox->isChecked();
    // Widths are read even for hidden columns, so a hidden column stores the width shown; load
    // then puts the default back in its place.
    v.ratingWidth = ratingWidthBox->value();
    v.titleWidth = titleWidthBox->value();
    v.contentVisible = contentColumnBox->isChecked();
    v.contentWidth = contentWidthBox->value();
    v.descriptionVisible = descriptionColumnBox->isChecked();
    v.descriptionWidth = descriptionWidthBox->value();
    // The bar's font has no colour of its own in the settings; the one it had stays.
    v.barFont.name = fonts_[BarRow].font.name;
    v.barFont.pointSize = fonts_[BarRow].font.pointSize;
    v.barItalic = fonts_[BarRow].italic;
    v.activeTabFont = fonts_[ActiveTabRow].font;
    v.inactiveTabFont = fonts_[InactiveTabRow].font;
    v.subscribeColour = colours_[SubscribedRow].colour;
    v.showNoteHint = noteHintBox->isChecked();
    p.recentAfterLogin = recentAfterLoginBox->isChecked();
    p.recentCount = recentCountBox->value();
    v.trayTitleWidth = trayTitleWidthBox->value();
    v.trayEntries = trayEntriesBox->value();
    p.bandCount = bandCountBox->value();
    return p;
}

// The chooser starts from the row's stored font, with italic added only for the bar row. A
// cancelled chooser returns no value and the row stays unchanged. Only the family, the size and,
// for the bar, italic are taken; the font's colour is left alone.
void PreferencesDialog::chooseFont(FontRowId id)
{
    FontRow& row = fonts_[id];
    QFont initial = FontOf(row.font);
    initial.setItalic(id == BarRow && row.italic);
    const std::optional<QFont> chosen = dialogs_.chooseFont(initial);
    if (!chosen)
        return;
    row.font.name = chosen->family();
    // pointSize() is -1 for a font given in pixels; the old point size is then kept instead of
    // storing a size that is not positive.
    if (chosen->pointSize() > 0)
        row.font.pointSize = chosen->pointSize();
    // The subcategory buttons keep italic or nothing: bold and the rest are not stored.
    if (id == BarRow)
        row.italic = chosen->italic();
    showFont(id);
}

// Only rows that carry a colour have a button wired here. The stored quint32 is turned into a
// QColor for the chooser and back again, and nothing changes on cancel.
void PreferencesDialog::chooseFontColour(FontRowId id)
{
    FontRow& row = fonts_[id];
    if (const std::optional<QColor> chosen = dialogs_.chooseColor(ColorFromValue(row.font.colour))) {
        row.font.colour = ValueFromColor(*chosen);
        showFont(id);
    }
}

// Same path as chooseFontColour, for the Color tab: a cancelled choice leaves both the stored
// value and the swatch untouched.
void PreferencesDialog::chooseColour(ColourRowId id)
{
    ColourRow& row = colours_[id];
    if (const std::optional<QColor> chosen = dialogs_.chooseColor(ColorFromValue(row.colour))) {
        row.colour = ValueFromColor(*chosen);
        showColour(id);
    }
}

// The sample is rebuilt entirely from the stored row, so it can be called after any change to
// fonts_.
void PreferencesDialog::showFont(FontRowId id)
{
    const FontRow& row = fonts_[id];
    QFont font = FontOf(row.font);
    // setItalic(false) for every row but the bar makes the other samples upright, whatever FontOf
    // returns.
    font.setItalic(id == BarRow && row.italic);
    row.sample->setFont(font);
    QPalette p = row.sample->palette();
    // The bar row does not carry a colour, so its sample uses the dialog's text colour rather than
    // the unused stored one.
    p.setColor(QPalette::Text, row.carriesColour ? ColorFromValue(row.font.colour) : palette().color(QPalette::Text));
    // The tabs' samples stand on the tabs' own ground, so a light tab colour stays readable.
    if (id == ActiveTabRow || id == InactiveTabRow)
        p.setColor(QPalette::Base, ColorFromValue(colour::ActiveBorder));
    row.sample->setPalette(p);
}

// The swatch shows the stored colour in its Window role, which the frame paints because it fills
// its background automatically.
void PreferencesDialog::showColour(ColourRowId id)
{
    const ColourRow& row = colours_[id];
    QPalette p = row.swatch->palette();
    p.setColor(QPalette::Window, ColorFromValue(row.colour));
    row.swatch->setPalette(p);
}

}  // namespace varnelo
