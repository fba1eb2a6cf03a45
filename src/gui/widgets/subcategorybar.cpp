/*
 * Shows one row of exclusive toggle buttons, newest on the left, inside a scroll area whose scroll
 * bars are hidden. Two arrow buttons take the scroll bars' place and appear only when the row is
 * wider than the strip. Each change to the buttons or their font ends in fitToolBar, which sets
 * the inner tool bar's width to the buttons' total, so the scroll range, and with it the arrows,
 * follows. A button keeps its caption in a property apart from its shown text, and right-pressing
 * it asks for a rename instead of pressing it.
 */
#include "gui/widgets/subcategorybar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace varnelo {
namespace {
constexpr int kHeight = 23;
constexpr int kArrowWidth = 14;
const char* const kCaption = "caption";
}  // namespace

SubcategoryBar::SubcategoryBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, so the tool bar keeps the fixed width fitToolBar gives it and the area
    // scrolls instead of squeezing the buttons.
    scroller_->setWidgetResizable(false);
    scroller_->viewport()->setAutoFillBackground(false);
    toolBar_ = new QWidget;
    toolBar_->setObjectName(QStringLiteral("subcategoryToolBar"));
    row_ = new QHBoxLayout(toolBar_);
    row_->setContentsMargins(2, 0, 0, 0);  // indent 2
    row_->setSpacing(0);
    row_->setSizeConstraint(QLayout::SetFixedSize);
    scroller_->setWidget(toolBar_);

    left_ = new QToolButton(this);
    right_ = new QToolButton(this);
    left_->setArrowType(Qt::LeftArrow);
    right_->setArrowType(Qt::RightArrow);
    for (QToolButton* arrow : {left_, right_}) {
        arrow->setFixedSize(kArrowWidth, kHeight);
        arrow->setAutoRaise(true);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    // A press scrolls 40 pixels, and with auto-repeat on, holding an arrow keeps scrolling. Range
    // and value changes both refresh the arrows.
    connect(left_, &QToolButton::clicked, this, [this] { scrollBy(-40); });
    connect(right_, &QToolButton::clicked, this, [this] { scrollBy(40); });
    connect(scroller_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SubcategoryBar::updateArrows);
    connect(scroller_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &SubcategoryBar::updateArrows);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left_);
    layout->addWidget(scroller_, 1);
    layout->addWidget(right_);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    ViewSettings defaults;
    applyLook(ColorFromValue(defaults.barColour), defaults.barFont, defaults.barItalic);
    updateArrows();
}

QToolButton* SubcategoryBar::addButtonInFront(const QString& subcategory)
{
    auto* b = new QToolButton(toolBar_);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFont(font_);
    b->setFixedHeight(kHeight);
    b->setToolTip(QStringLiteral("Right click it to rename subcategory"));
    b->installEventFilter(this);
    // The caption gets a trailing space. The button joins the exclusive group, so pressing it
    // releases whichever was pressed, and inserting at index 0 makes it button(0).
    setCaption(b, subcategory + u' ');
    group_->addButton(b);
    row_->insertWidget(0, b);
    connect(b, &QToolButton::clicked, this, [this, b] { emit buttonClicked(b); });
    fitToolBar();
    return b;
}

void SubcategoryBar::clear()
{
    const QList<QAbstractButton*> buttons = group_->buttons();
    for (QAbstractButton* b : buttons) {
        group_->removeButton(b);
        // Deleting the widget also drops it from the row layout, so count() falls back to 0.
        delete b;
    }
    fitToolBar();
}

int SubcategoryBar::count() const
{
    return row_->count();
}

QToolButton* SubcategoryBar::button(int index) const
{
    QLayoutItem* item = index >= 0 && index < row_->count() ? row_->itemAt(index) : nullptr;
    return item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
}

QToolButton* SubcategoryBar::leftmostPressed() const
{
    // The group is exclusive, so at most one button is checked; this returns that button, or null
    // when none is.
    for (int i = 0; i < count(); ++i)
        if (button(i)->isChecked())
            return button(i);
    return nullptr;
}

QString SubcategoryBar::caption(const QToolButton* button) const
{
    return button->property(kCaption).toString();
}

void SubcategoryBar::setCaption(QToolButton* button, const QString& caption)
{
    button->setProperty(kCaption, caption);
    QString shown = caption;
    // The shown text doubles each '&' so it is drawn rather than taken as a shortcut marker:
    // caption "R&D " is shown from "R&&D ".
    button->setText(shown.replace(u'&', QStringLiteral("&&")));
    button->adjustSize();
    fitToolBar();
}

void SubcategoryBar::press(QToolButton* button)
{
    button->setChecked(true);
    // setChecked emits no clicked signal, so buttonClicked does not fire here. The scroll area
    // then scrolls just enough to bring the button into view.
    scroller_->ensureWidgetVisible(button, 0, 0);
}

void SubcategoryBar::applyLook(const QColor& background, const FontSetting& font, bool italic)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    setPalette(p);
    font_ = FontOf(font);
    font_.setItalic(italic);
    for (int i = 0; i < count(); ++i) {
        button(i)->setFont(font_);
        button(i)->adjustSize();
    }
    fitToolBar();
}

// The tool bar is as wide as its buttons plus 2 pixels, so the strip scrolls when it is wider.
void SubcategoryBar::fitToolBar()
{
    // Buttons whose hints are 40, 55 and 30 pixels wide make a 127-pixel tool bar; in a 100-pixel
    // viewport that scrolls from 0 to 27.
    int width = 2;
    for (int i = 0; i < count(); ++i)
        width += button(i)->sizeHint().width();
    toolBar_->setFixedWidth(width);
    toolBar_->setFixedHeight(kHeight);
    updateArrows();
}

void SubcategoryBar::scrollBy(int dx)
{
    QScrollBar* bar = scroller_->horizontalScrollBar();
    bar->setValue(bar->value() + dx);
}

void SubcategoryBar::updateArrows()
{
    const QScrollBar* bar = scroller_->horizontalScrollBar();
    // A maximum of 0 means everything fits, so both arrows hide. Otherwise each arrow is disabled
    // at its own end of the range.
    const bool scrolls = bar->maximum() > 0;
    left_->setVisible(scrolls);
    right_->setVisible(scrolls);
    left_->setEnabled(bar->value() > bar->minimum());
    right_->setEnabled(bar->value() < bar->maximum());
}

void SubcategoryBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateArrows();
}

bool SubcategoryBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only right presses on the watched buttons are taken. The signal goes out and the event is
    // consumed, so the button is neither pressed nor checked.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (auto* b = qobject_cast<QToolButton*>(watched)) {
            emit renameRequested(b);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnelo
