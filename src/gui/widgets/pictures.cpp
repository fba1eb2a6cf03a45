#include "gui/widgets/pictures.h"

#include <QAction>

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace varnelo {
namespace {

void drawRibbon(QPainter& p, const QRectF& r, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.center().x(), r.bottom() - r.height() * 0.28);
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour);
    p.drawPath(path);
}

void drawPlus(QPainter& p, QPointF c, double arm, const QColor& colour)
{
    p.setPen(QPen(colour, arm * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

void draw(QPainter& p, Picture picture)
{
    // Everything is drawn on a 32 by 32 canvas and scaled.
    switch (picture) {
    case Picture::Program: drawRibbon(p, QRectF(8, 3, 16, 26), QColor(0x1f, 0x6f, 0xc5)); break;
    case Picture::Add:
        drawRibbon(p, QRectF(4, 3, 14, 22), QColor(0x1f, 0x6f, 0xc5));
        drawPlus(p, QPointF(22, 21), 7, QColor(0x2e, 0x9d, 0x3a));
        break;
    case Picture::Delete:
        drawRibbon(p, QRectF(4, 3, 14, 22), QColor(0x1f, 0x6f, 0xc5));
        p.setPen(QPen(QColor(0xd0, 0x2b, 0x2b), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 15), QPointF(28, 27));
        p.drawLine(QPointF(28, 15), QPointF(16, 27));
        break;
    case Picture::CheckMark: {
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(7, 17);
        path.lineTo(13, 24);
        path.lineTo(25, 8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    case Picture::Edit:
        drawRibbon(p, QRectF(4, 3, 14, 22), QColor(0x1f, 0x6f, 0xc5));
        p.setPen(QPen(QColor(0xe0, 0x9a, 0x1a), 5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(15, 28), QPointF(28, 13));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.drawLine(QPointF(13, 30), QPointF(15, 28));
        break;
    case Picture::Search:
        p.setPen(QPen(QColor(0x33, 0x55, 0x77), 3.5));
        p.setBrush(QColor(0xd8, 0xe8, 0xf8));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
        p.setPen(QPen(QColor(0x33, 0x55, 0x77), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        break;
    case Picture::Tools:
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 3.5, Qt::SolidLine, Qt::RoundCap));
        for (int y : {9, 16, 23})
            p.drawLine(QPointF(6, y), QPointF(26, y));
        break;
    case Picture::Exit:
        p.setPen(QPen(QColor(0x70, 0x45, 0x20), 2));
        p.setBrush(QColor(0xb0, 0x7a, 0x45));
        p.drawRect(QRectF(6, 4, 14, 24));
        p.setPen(QPen(QColor(0xd0, 0x2b, 0x2b), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(17, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
        break;
    case Picture::AddBookmark:
        drawRibbon(p, QRectF(6, 2, 16, 25), QColor(0xf0, 0xb0, 0x20));
        drawPlus(p, QPointF(23, 23), 6.5, QColor(0x2e, 0x9d, 0x3a));
        break;
    case Picture::Count: break;
    }
}

}  // namespace

QPixmap PicturePixmap(Picture picture, int size)
{
    static QHash<quint64, QPixmap> cache;
    const quint64 key = (static_cast<quint64>(picture) << 32) | static_cast<quint32>(size);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p, picture);
    p.end();
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon PictureIcon(Picture picture)
{
    QIcon icon;
    // Twice each size too, so icons stay sharp on a screen scaled to 200 %.
    for (int size : {16, 24, 32, 48, 64, 96})
        icon.addPixmap(PicturePixmap(picture, size));
    return icon;
}

void SetMenuCheck(QAction* action, bool checked)
{
    action->setChecked(checked);
    action->setIcon(checked ? PictureIcon(Picture::CheckMark) : QIcon());
}

}  // namespace varnelo
