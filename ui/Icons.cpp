#include "ui/Icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {
QPixmap Render(QSvgRenderer& art, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    art.render(&p);
    return pixmap;
}

// The art lies in the program's resources as SVG (resources/icons); each size an icon offers is
// rendered from it the first time it is asked for, so the images stay crisp at any screen
// density and a window pays only for the one or two sizes it shows. The art itself is read at
// the first image too: a window that is made but not yet painted (the start) reads none. Which
// offered size serves a request, its scaling down and the disabled image are as for an icon of
// ready pixmaps.
class SvgArtIconEngine final : public QIconEngine {
public:
    SvgArtIconEngine(const QString& path, std::vector<int> sizes)
        : m_shared(std::make_shared<Shared>(path, std::move(sizes)))
    { }

    QIconEngine* clone() const override { return new SvgArtIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuilletSvgArt"); }
    // Art not read yet is judged by its file alone, so that asking does not read it.
    bool isNull() override
    {
        return m_shared->art ? !m_shared->art->isValid() : !m_shared->present;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : m_shared->sizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return Fitted(QSize(Offered(size), Offered(size)), size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int offered = Offered(size);
        const QSize shown = Fitted(QSize(offered, offered), size);
        const Key key { shown.width(), shown.height(), mode };
        auto& made = m_shared->made;
        if (const auto found = made.find(key); found != made.end())
            return found->second;
        if (!Art().isValid())
            return {};
        QPixmap pixmap = Drawn(offered);
        if (pixmap.size() != shown)
            pixmap = pixmap.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated
                = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        made.emplace(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, shown);
    }

private:
    using Key = std::tuple<int, int, QIcon::Mode>;
    // Shared by the copies of one icon: the art is read and each image drawn once.
    struct Shared {
        Shared(const QString& file, std::vector<int> offered)
            : path(file)
            , present(QFile::exists(file))
            , sizes(std::move(offered))
        { }
        QString path;
        bool present;
        std::unique_ptr<QSvgRenderer> art; // read at the first image
        std::vector<int> sizes;
        std::map<int, QPixmap> drawn;
        std::map<Key, QPixmap> made;
    };

    // The smallest offered size that covers the request, or the largest when none does.
    int Offered(const QSize& size) const
    {
        const long wanted = static_cast<long>(size.width()) * size.height();
        int best = m_shared->sizes.empty() ? 0 : m_shared->sizes.front();
        for (int offered : m_shared->sizes) {
            const long a = static_cast<long>(best) * best;
            const long b = static_cast<long>(offered) * offered;
            const long chosen = std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b);
            if (chosen != a)
                best = offered;
        }
        return best;
    }

    // An image larger than the request is shown scaled down into it, its proportions kept.
    static QSize Fitted(QSize image, const QSize& size)
    {
        if (!image.isNull() && (image.width() > size.width() || image.height() > size.height()))
            image.scale(size, Qt::KeepAspectRatio);
        return image;
    }

    QPixmap Drawn(int size)
    {
        auto& drawn = m_shared->drawn;
        if (const auto found = drawn.find(size); found != drawn.end())
            return found->second;
        return drawn.emplace(size, Render(Art(), size)).first->second;
    }

    QSvgRenderer& Art()
    {
        if (!m_shared->art)
            m_shared->art = std::make_unique<QSvgRenderer>(m_shared->path);
        return *m_shared->art;
    }

    std::shared_ptr<Shared> m_shared;
};

QIcon IconAtSizes(const QString& name, std::vector<int> sizes)
{
    auto engine = std::make_unique<SvgArtIconEngine>(QStringLiteral(":/icons/") + name, sizes);
    if (engine->isNull())
        return {};
    return QIcon(engine.release());
}
} // namespace

// Each icon is made once per process. Qt caches every pixmap asked of an icon under the key
// of the icon's own images, so a fresh icon per window would add an entry to that cache each
// time a dialog opens, never to be found again.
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
