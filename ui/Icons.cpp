#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Both icons are drawn on a 32 by 32 grid and scaled to each size.
void DrawAppIcon(QPainter& p)
{
    // A green-on-black page (the MVS look) with a quill stroke across it.
    p.setPen(QPen(QColor(0, 120, 0), 1.5));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(4, 2, 22, 28), 2, 2);
    p.setPen(QPen(QColor(0, 235, 0), 2));
    for (int y = 8; y <= 20; y += 4)
        p.drawLine(QPointF(8, y), QPointF(20, y));
    p.setPen(QPen(QColor(230, 200, 120), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 27), QPointF(30, 6));
}

void DrawDocumentIcon(QPainter& p)
{
    // A white page with a folded corner and green lines of text.
    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(20, 2);
    page.lineTo(27, 9);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({ QPointF(20, 2), QPointF(20, 9), QPointF(27, 9) }));
    p.setPen(QPen(QColor(0, 140, 0), 2));
    for (int y = 14; y <= 26; y += 4)
        p.drawLine(QPointF(10, y), QPointF(23, y));
}

QIcon IconAtSizes(void (*draw)(QPainter&))
{
    QIcon icon;
    for (int size : { 16, 20, 32, 40, 64, 128 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

// Each icon is drawn once per process. Qt caches every pixmap asked of an icon under the key
// of the icon's own images, so a freshly drawn icon per window would add an entry to that
// cache each time a dialog opens, never to be found again.
QIcon AppIcon()
{
    static const QIcon icon = IconAtSizes(DrawAppIcon);
    return icon;
}

QIcon DocumentIcon()
{
    static const QIcon icon = IconAtSizes(DrawDocumentIcon);
    return icon;
}
