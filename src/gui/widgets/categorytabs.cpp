/*
 * Lays flat, checkable tool buttons left to right in a strip widget inside a scroll area, wrapping
 * onto new rows and capping this widget's height at kShownRows rows so further rows scroll. Each
 * Tab holds its button, its unescaped text and the caller's data, and current_ is the selected
 * index or -1. Every change to the tabs or fonts restyles the buttons it touches, then calls
 * updateGeometry and relayout, so the strip is resized and the buttons are placed for the present
 * width. heightForWidth and stripWidth run the same layout pass without applying it, only to
 * measure.
 */
#include "gui/widgets/categorytabs.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace varnelo {
namespace {
// Pixels between neighbouring buttons and between rows; kMargin is the space around the whole
// strip.
constexpr int kGap = 2;
constexpr int kMargin = 2;

QString shownText(const QString& text)
{
    // replace changes the string in place, so it works on a copy: "A&B" becomes "A&&B", which the
    // button shows as A&B.
    QString shown = text;
    return shown.replace(u'&', QStringLiteral("&&"));  // a category's "&" is no access key
}
}  // namespace

CategoryTabs::CategoryTabs(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No horizontal bar because tabs wrap instead, and the strip is not resized by the scroller,
    // so relayout's height decides whether it scrolls.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("categoryTabsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setWidgetResizable(false);
    scroller_->viewport()->setAutoFillBackground(false);
    strip_ = new QWidget;
    strip_->setAutoFillBackground(false);
    scroller_->setWidget(strip_);
    // The default view settings' tab fonts stand until applyFonts is called.
    ViewSettings defaults;
    active_ = defaults.activeTabFont;
    inactive_ = defaults.inactiveTabFont;
    inactiveBackground_ = ColorFromValue(colour::ActiveBorder);
}

int CategoryTabs::addTab(const QString& text)
{
    auto* b = new QToolButton(strip_);
    b->setText(shownText(text));
    b->setAutoRaise(true);
    b->setCheckable(true);
    b->setAutoFillBackground(true);
    b->setFocusPolicy(Qt::TabFocus);
    // The new tab's index is the count before it is appended.
    const int index = count();
    tabs_.push_back({b, text, {}});
    // The button finds its index when clicked instead of capturing it, because removeTab shifts
    // the indexes of later tabs.
    connect(b, &QToolButton::clicked, this, [this, b] {
        for (int i = 0; i < count(); ++i)
            if (tabs_[static_cast<size_t>(i)].button == b)
                clicked(i);
    });
    // Styling comes before layout because the font sets the button's size hint, which layoutTabs
    // reads.
    styleTab(index);
    b->show();
    updateGeometry();
    relayout();
    return index;
}

void CategoryTabs::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    delete tabs_[static_cast<size_t>(index)].button;
    tabs_.erase(tabs_.begin() + index);
    // Keeps current_ on the same tab: removing the selected tab leaves none selected, removing an
    // earlier one shifts it down by one. currentChanged is not emitted in either case, nor by
    // clear.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    updateGeometry();
    relayout();
}

void CategoryTabs::clear()
{
    for (Tab& t : tabs_)
        delete t.button;
    tabs_.clear();
    current_ = -1;
    updateGeometry();
    relayout();
}

QString CategoryTabs::tabText(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)].text : QString();
}

QVariant CategoryTabs::tabData(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)].data : QVariant();
}

void CategoryTabs::setTabData(int index, const QVariant& data)
{
    if (index >= 0 && index < count())
        tabs_[static_cast<size_t>(index)].data = data;
}

QToolButton* CategoryTabs::tabButton(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)].button : nullptr;
}

void CategoryTabs::setCurrentIndex(int index)
{
    // -1 is accepted and unselects every tab; an index out of range or equal to the current one
    // does nothing and emits nothing.
    if (index < -1 || index >= count() || index == current_)
        return;
    const int previous = current_;
    current_ = index;
    if (previous >= 0)
        styleTab(previous);
    if (index >= 0)
        styleTab(index);
    relayout();  // the selected font may be wider
    showCurrent();
    emit currentChanged(index);
}

void CategoryTabs::clicked(int index)
{
    if (index == current_) {
        // Clicking a checkable button toggles it off; restyling sets it checked again.
        styleTab(index);  // a click on the selected tab keeps it selected
        return;
    }
    setCurrentIndex(index);
}

void CategoryTabs::applyFonts(const FontSetting& active, const FontSetting& inactive, const QColor& inactiveBackground)
{
    active_ = active;
    inactive_ = inactive;
    inactiveBackground_ = inactiveBackground;
    for (int i = 0; i < count(); ++i)
        styleTab(i);
    updateGeometry();
    relayout();
}

void CategoryTabs::styleTab(int index)
{
    // The index is not checked here; every caller passes one in range. The selected tab takes this
    // widget's Dark colour as background, the others inactiveBackground_, set on both button and
    // window roles with text colour alike.
    QToolButton* b = tabs_[static_cast<size_t>(index)].button;
    const bool selected = index == current_;
    const FontSetting& f = selected ? active_ : inactive_;
    b->setChecked(selected);
    b->setFont(FontOf(f));
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, ColorFromValue(f.colour));
    p.setColor(QPalette::WindowText, ColorFromValue(f.colour));
    p.setColor(QPalette::Button, selected ? palette().color(QPalette::Dark) : inactiveBackground_);
    p.setColor(QPalette::Window, selected ? palette().color(QPalette::Dark) : inactiveBackground_);
    b->setPalette(p);
    // Resizes the button to its new hint; its position is set later by relayout.
    b->adjustSize();
}

// Lays the tabs out left to right, wrapping onto a new row when the next does not fit.
int CategoryTabs::layoutTabs(int width, bool apply) const
{
    // No tabs gives height 0, so heightForWidth collapses the widget.
    if (tabs_.empty())
        return 0;
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (const Tab& t : tabs_) {
        const QSize s = t.button->sizeHint();
        // x > kMargin keeps at least one button on every row, so a button wider than the strip
        // sits alone rather than wrapping forever. With width 200 and buttons 90 wide: first at x
        // 2, second at 94 (94 + 90 = 184 fits under 198), third would end at 276, so it wraps to x
        // 2.
        if (x > kMargin && x + s.width() > width - kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (apply)
            t.button->setGeometry(x, y, s.width(), s.height());
        x += s.width() + kGap;
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight + kMargin;
}

int CategoryTabs::shownRowsHeight() const
{
    int rowHeight = 0;
    for (const Tab& t : tabs_)
        rowHeight = std::max(rowHeight, t.button->sizeHint().height());
    // With the tallest button 24 high: 2 * 2 + 3 * 24 + 2 * 2 = 80.
    return 2 * kMargin + kShownRows * rowHeight + (kShownRows - 1) * kGap;
}

int CategoryTabs::stripWidth(int width) const
{
    // When the tabs fit in the shown rows at full width there is no scroll bar; otherwise the
    // strip gives up the style's scroll bar width, clamped at zero.
    if (layoutTabs(width, false) <= shownRowsHeight())
        return width;
    return std::max(0, width - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_));
}

int CategoryTabs::heightForWidth(int width) const
{
    return std::min(layoutTabs(width, false), shownRowsHeight());
}

QSize CategoryTabs::sizeHint() const
{
    // Before the widget has a width, 300 is the width measured with.
    return {width() > 0 ? width() : 300, heightForWidth(width() > 0 ? width() : 300)};
}

QSize CategoryTabs::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : 300)};
}

void CategoryTabs::relayout()
{
    const int inner = stripWidth(width());
    strip_->resize(inner, layoutTabs(inner, true));
    // Scrolling moves by whole rows, so no row shows cut in half.
    const int rows = (shownRowsHeight() - 2 * kMargin + kGap) / kShownRows;
    if (rows > 0)
        scroller_->verticalScrollBar()->setSingleStep(rows);
}

void CategoryTabs::showCurrent()
{
    // tabButton(-1) is null, so nothing scrolls while no tab is selected.
    if (QToolButton* b = tabButton(current_))
        scroller_->ensureWidgetVisible(b, 0, kMargin);
}

void CategoryTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the scroller, so it is sized to cover the whole widget by hand.
    scroller_->setGeometry(rect());
    relayout();
    showCurrent();
    // Asks the parent layout to measure again only when the height for this width differs from the
    // height given, so a matching resize starts no further one.
    if (heightForWidth(event->size().width()) != event->size().height())
        updateGeometry();
}

}  // namespace varnelo
