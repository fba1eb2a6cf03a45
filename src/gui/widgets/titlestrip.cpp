/*
 * Paints its own caption bar: a highlight-coloured fill with the bold caption cut short to fit,
 * and one small minimize button that resizeEvent keeps near the right edge. Pressing the strip
 * with the left button hands the window move to the window system.
 */
#include "gui/widgets/titlestrip.h"

#include "gui/widgets/pictures.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace varnelo {
namespace {
constexpr int kHeight = 20;
constexpr int kButtonSize = 16;
}  // namespace

TitleStrip::TitleStrip(QWidget* parent) : QWidget(parent), button_(new QToolButton(this))
{
    setObjectName(QStringLiteral("titleStrip"));
    // 20 pixels, or as tall as the caption's bold face needs on a desktop with larger fonts.
    QFont bold = font();
    bold.setBold(true);
    // For example, a bold face 19 pixels high makes the strip 23 pixels tall.
    setFixedHeight(std::max(kHeight, QFontMetrics(bold).height() + 4));
    button_->setObjectName(QStringLiteral("sendToTrayButton"));
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    button_->setIconSize(QSize(12, 12));
    button_->setFixedSize(kButtonSize, kButtonSize);
    button_->setToolTip(QStringLiteral("Minimize"));
    connect(button_, &QToolButton::clicked, this, &TitleStrip::buttonClicked);
}

void TitleStrip::setCaption(const QString& caption)
{
    caption_ = caption;
    setToolTip(caption);  // whole, when a narrow window cuts it short
    update();
}

void TitleStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button's right edge stands 19 pixels from the strip's right edge.
    button_->move(width() - kButtonFromRight - kButtonSize, (height() - kButtonSize) / 2);
}

void TitleStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool active = window()->isActiveWindow();
    p.fillRect(rect(), palette().color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // The text stops 4 pixels short of the button, which is 39 pixels from the right edge.
    const QRect text = rect().adjusted(6, 0, -(kButtonFromRight + kButtonSize + 4), 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(caption_, Qt::ElideRight, text.width()));
}

void TitleStrip::mousePressEvent(QMouseEvent* event)
{
    // This needs a native window handle; startSystemMove then lets the window system move the
    // window.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

}  // namespace varnelo
