/*
 * A plain-text label that restyles itself while hovered: showHovered swaps text colour, underline
 * and cursor together, and the constructor calls it once so the label starts in its resting look.
 */
#include "gui/widgets/linklabel.h"

#include <QMouseEvent>

namespace varnelo {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    showHovered(false);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    showHovered(true);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    showHovered(false);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the label, so moving off before
    // release cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::showHovered(bool hovered)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hovered ? hoverColour() : restingColour());
    setPalette(p);
    QFont f = font();
    f.setUnderline(hovered);
    setFont(f);
    if (hovered)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

}  // namespace varnelo
