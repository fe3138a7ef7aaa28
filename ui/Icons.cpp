#include "ui/Icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
// The art lies in the program's resources as SVG (resources/icons); each size is rendered from
// it, so the images stay crisp at any screen density.
QPixmap Render(QSvgRenderer& art, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    art.render(&p);
    return pixmap;
}

QIcon IconAtSizes(const QString& name, std::initializer_list<int> sizes)
{
    QSvgRenderer art(QStringLiteral(":/icons/") + name);
    if (!art.isValid())
        return {};
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(Render(art, size));
    return icon;
}
} // namespace

QIcon AppIcon()
{
    return IconAtSizes(QStringLiteral("quillet.svg"), { 16, 20, 24, 32, 40, 48, 64, 128 });
}

QIcon DocumentIcon()
{
    return IconAtSizes(QStringLiteral("document.svg"), { 16, 20, 24, 32, 40, 48, 64 });
}

QIcon SvgIconAtScales(const QString& name, int baseSize)
{
    return IconAtSizes(name, { baseSize, 2 * baseSize, 3 * baseSize, 4 * baseSize });
}
