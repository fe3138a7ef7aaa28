#include "ui/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace {
QPixmap DrawAppIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A green-on-black page (the MVS look) with a quill stroke across it.
    p.setPen(QPen(QColor(0, 120, 0), 1.5));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(4, 2, 22, 28), 2, 2);
    p.setPen(QPen(QColor(0, 235, 0), 2));
    for (int y = 8; y <= 20; y += 4)
        p.drawLine(QPointF(8, y), QPointF(20, y));
    p.setPen(QPen(QColor(230, 200, 120), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 27), QPointF(30, 6));
    return pixmap;
}
} // namespace

QIcon AppIcon()
{
    QIcon icon;
    for (int size : { 16, 20, 32, 40, 64, 128 })
        icon.addPixmap(DrawAppIcon(size));
    return icon;
}
