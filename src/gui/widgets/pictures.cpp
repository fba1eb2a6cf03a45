/*
 * Draws the program's pictures with painter paths on a 32 by 32 canvas and serves them as pixmaps
 * and icons. PicturePixmap paints one picture at one square size by scaling that canvas and keeps
 * the result for the rest of the process. PictureIconEngine asks it for the size actually shown
 * and lets the style derive disabled and selected looks, keeping those as well. PictureIcon wraps
 * the engine in a QIcon, and SetMenuCheck puts the check-mark picture on a menu entry.
 */
#include "gui/widgets/pictures.h"

#include <QAction>
#include <QApplication>
#include <QIconEngine>
#include <QStyle>
#include <QStyleOption>

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace varnelo {
namespace {

// Outlines a ribbon in r: flat top, straight sides, and a notch whose point rises 28 percent of
// the height above the bottom centre. For r (4, 3, 14, 22) the point is at (11, 25 - 6.16 =
// 18.84).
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

// Two strokes 2 * arm long cross at c, 0.55 * arm wide with round ends: arm 7 gives strokes 14
// long and 3.85 wide.
void drawPlus(QPainter& p, QPointF c, double arm, const QColor& colour)
{
    p.setPen(QPen(colour, arm * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

// The program's icon, drawn as data/icons/varnelo.svg draws it (a 256 by 256 canvas): a card of
// bookmarks held by a ribbon, on a rounded tile.
void drawProgramIcon(QPainter& p)
{
    // save and restore keep the extra scale from reaching the caller, which has already scaled by
    // size / 32; together they map the 256 canvas onto size, as 64 / 32 * 0.125 = 0.25 and 256 *
    // 0.25 = 64.
    p.save();
    p.scale(32.0 / 256.0, 32.0 / 256.0);
    QLinearGradient tile(0, 12, 0, 244);
    tile.setColorAt(0, QColor(0x3a, 0x8f, 0xd9));
    tile.setColorAt(1, QColor(0x1b, 0x5a, 0xa6));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
    QColor shade(0x0f, 0x3f, 0x7a);
    // The shade is drawn at 35 percent opacity and offset by (6, 8) from the white card drawn over
    // it, so it shows as a shadow.
    shade.setAlphaF(0.35);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(62, 52, 144, 172), 14, 14);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(56, 44, 144, 172), 14, 14);
    p.setBrush(QColor(0x9f, 0xb8, 0xd6));
    // Each bar is 11 high with corner radius 5.5, so its ends are full half circles.
    for (const QRectF& line :
         {QRectF(78, 112, 100, 11), QRectF(78, 138, 84, 11), QRectF(78, 164, 100, 11), QRectF(78, 190, 64, 11)})
        p.drawRoundedRect(line, 5.5, 5.5);
    QPainterPath ribbon;
    ribbon.moveTo(140, 30);
    ribbon.lineTo(184, 30);
    ribbon.lineTo(184, 102);
    ribbon.lineTo(162, 84);
    ribbon.lineTo(140, 102);
    ribbon.closeSubpath();
    QLinearGradient red(140, 0, 184, 0);
    red.setColorAt(0, QColor(0xf2, 0x5c, 0x3b));
    red.setColorAt(1, QColor(0xd2, 0x3a, 0x1f));
    p.setPen(QPen(QColor(0xa8, 0x2a, 0x12), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(red);
    p.drawPath(ribbon);
    // The pen is dropped so the circle has no outline; the white plus is then stroked over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x8f, 0xd9));
    p.drawEllipse(QPointF(92, 76), 14, 14);
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(84, 76), QPointF(100, 76));
    p.drawLine(QPointF(92, 68), QPointF(92, 84));
    p.restore();
}

void draw(QPainter& p, Picture picture)
{
    // Everything is drawn on a 32 by 32 canvas and scaled.
    switch (picture) {
    case Picture::Program: drawProgramIcon(p); break;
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
        // The brush is cleared so the open check path is stroked but not filled.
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
    case Picture::Category: drawRibbon(p, QRectF(8, 3, 16, 26), QColor(0x1f, 0x6f, 0xc5)); break;
    // Count draws nothing, leaving the pixmap transparent.
    case Picture::Count: break;
    }
}

}  // namespace

QPixmap PicturePixmap(Picture picture, int size)
{
    // Keyed by picture and size together: picture value p at size 24 gives (p << 32) | 24. Entries
    // are never removed.
    static QHash<quint64, QPixmap> cache;
    const quint64 key = (static_cast<quint64>(picture) << 32) | static_cast<quint32>(size);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32 by 32 canvas onto the pixmap: size 48 scales by 1.5.
    p.scale(size / 32.0, size / 32.0);
    draw(p, picture);
    // Painting is finished before the pixmap is cached and returned.
    p.end();
    cache.insert(key, pixmap);
    return pixmap;
}

namespace {

// Draws a picture at the size it is shown, when it is first shown: drawing every size up front
// cost a tenth of the start-up.
class PictureIconEngine final : public QIconEngine {
public:
    explicit PictureIconEngine(Picture picture) : picture_(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Draws at device pixels so the picture stays sharp on high-density screens; without a
        // device the ratio is 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The smaller side times the ratio, rounded and at least 1: a 24 by 16 request at ratio 2
        // gives 32.
        const int side = qMax(1, qRound(qMin(size.width(), size.height()) * scale));
        QPixmap pixmap = PicturePixmap(picture_, side);
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            static QHash<quint64, QPixmap> generated;
            // Picture, mode and side share one key: picture from bit 40, mode at bits 32 to 39,
            // side in the low 32 bits.
            const quint64 key = (static_cast<quint64>(picture_) << 40) | (static_cast<quint64>(mode) << 32)
                                | static_cast<quint32>(side);
            if (const auto it = generated.constFind(key); it != generated.constEnd()) {
                // Without an application style the plain picture is returned for these modes, and
                // nothing is cached.
                pixmap = *it;
            } else if (QStyle* style = QApplication::style()) {
                // The style greys or tints the picture as it does for every other icon.
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                pixmap = style->generatedIconPixmap(mode, pixmap, &option);
                generated.insert(key, pixmap);
            }
        }
        // A pixmap of side 32 at ratio 2 then paints as 16 logical pixels.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Every picture is square and can be drawn at any size, so the answer is the square of the
        // smaller side.
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Only advertised sizes; scaledPixmap draws whatever size is asked for.
        QList<QSize> sizes;
        for (int side : {16, 24, 32, 48, 64, 96, 128, 256})
            sizes.append(QSize(side, side));
        return sizes;
    }

    // Both caches are static, so clones share what their originals have drawn.
    QIconEngine* clone() const override { return new PictureIconEngine(picture_); }
    QString key() const override { return QStringLiteral("varnelo-picture"); }

private:
    Picture picture_;
};

}  // namespace

QIcon PictureIcon(Picture picture)
{
    // The icon takes ownership of the engine.
    return QIcon(new PictureIconEngine(picture));
}

void SetMenuCheck(QAction* action, bool checked)
{
    action->setChecked(checked);
    // Unchecking removes the picture, so the check mark shows only while the entry is checked.
    action->setIcon(checked ? PictureIcon(Picture::CheckMark) : QIcon());
}

}  // namespace varnelo
