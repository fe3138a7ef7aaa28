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

// Each icon is drawn once per process. Qt caches every pixmap asked of an icon under the key
// of the icon's own images, so a freshly drawn icon per window would add an entry to that
// cache each time a dialog opens, never to be found again.
QIcon AppIcon()
{
    static const QIcon icon
        = IconAtSizes(QStringLiteral("quillet.svg"), { 16, 20, 24, 32, 40, 48, 64, 128 });
    return icon;
}

QIcon DocumentIcon()
{
    static const QIcon icon
        = IconAtSizes(QStringLiteral("document.svg"), { 16, 20, 24, 32, 40, 48, 64 });
    return icon;
}

QIcon SvgIconAtScales(const QString& name, int baseSize)
{
    return IconAtSizes(name, { baseSize, 2 * baseSize, 3 * baseSize, 4 * baseSize });
}
