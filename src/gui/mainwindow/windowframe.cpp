/*
 * Keeps a window's caption and stay-on-top flag, and makes its edges resize it. An event filter on
 * the window watches mouse moves and presses, works out which edges lie within kResizeBorder
 * pixels of the pointer, sets the matching resize cursor, and on a left press asks the platform
 * window to run a system resize. The title strip is created here as a child of the window and
 * receives the caption whenever the window title is set.
 */
#include "gui/mainwindow/windowframe.h"

#include "gui/widgets/titlestrip.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace varnelo {
namespace {

// The window draws its own title, so its edges resize it: the desktop is asked to do it.
constexpr int kResizeBorder = 4;

// For an 800 by 600 window the point (798, 2) gives RightEdge, since 798 >= 796, and TopEdge,
// since 2 < 4: a corner returns two edges.
Qt::Edges edgesAt(const QWidget* w, const QPoint& at)
{
    Qt::Edges edges;
    if (at.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (at.x() >= w->width() - kResizeBorder)
        edges |= Qt::RightEdge;
    if (at.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (at.y() >= w->height() - kResizeBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

}  // namespace

WindowFrame::WindowFrame(QWidget& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("windowFrame"));
    titleStrip_ = new TitleStrip(&window_);
    // Mouse tracking makes move events arrive without a button held, so the cursor changes as soon
    // as the pointer crosses an edge.
    window_.setMouseTracking(true);
    window_.installEventFilter(this);
}

void WindowFrame::setCaption(const QString& text)
{
    window_.setWindowTitle(text);  // the task bar's name for the window
    titleStrip_->setCaption(text);
}

void WindowFrame::setTopmost(bool topmost)
{
    // Returns early only once the native window exists and the flag already matches; before that,
    // the flag is always set.
    if (window_.testAttribute(Qt::WA_WState_Created)
        && window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Visibility is read before the flag changes, because the change hides the window.
    const bool visible = window_.isVisible();
    window_.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        window_.show();  // changing the flags hides a shown window
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(&window_, mouse->position().toPoint());
        // A resize needs the left button, a point on an edge, and a native window handle to ask.
        if (mouse->button() == Qt::LeftButton && edges && window_.windowHandle())
            window_.windowHandle()->startSystemResize(edges);
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = edgesAt(&window_, mouse->position().toPoint());
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        // The LeftEdge|TopEdge and RightEdge|BottomEdge corners take the backslash diagonal cursor
        // and the other two corners the slash diagonal; away from any edge the arrow returns.
        window_.setCursor(horizontal && vertical
                              ? ((edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                                     ? Qt::SizeFDiagCursor
                                     : Qt::SizeBDiagCursor)
                          : horizontal ? Qt::SizeHorCursor
                          : vertical   ? Qt::SizeVerCursor
                                       : Qt::ArrowCursor);
    }
    return false;  // the window handles the event as well
}

}  // namespace varnelo
