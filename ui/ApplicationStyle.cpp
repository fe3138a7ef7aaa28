#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>
#include <memory>

namespace {
// Asked for when a toolbar, a menu bar or a document window is made, shown only when a bar is
// too short for its buttons or a document window's own menu opens.
bool SeldomShown(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
        return true;
    default:
        return false;
    }
}

// The base style's own icon, asked for the first time an image of it is wanted. Until then it
// holds only the question: which image, for a widget of which direction and palette.
class DeferredStandardIconEngine final : public QIconEngine {
public:
    DeferredStandardIconEngine(const QStyle* style, QStyle::StandardPixmap which,
        const QStyleOption* option, const QWidget* widget)
        : m_shared(std::make_shared<Shared>(style, which, option, widget))
    { }

    QIconEngine* clone() const override { return new DeferredStandardIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuilletDeferredStandardIcon"); }
    bool isNull() override { return Made().isNull(); }
    QString iconName() override { return Made().name(); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Made().availableSizes(mode, state);
    }

    // Exactly the device pixels asked for, as an engine's image is: the icon's own ratio is 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    struct Shared {
        Shared(const QStyle* base, QStyle::StandardPixmap image, const QStyleOption* asked,
            const QWidget* forWidget)
            : style(base)
            , which(image)
            , hasOption(asked != nullptr)
            , widget(forWidget)
        {
            // Only what every option has is kept, so it must not claim to be a larger kind.
            if (asked) {
                option = *asked;
                option.type = QStyleOption::SO_Default;
                option.version = QStyleOption::Version;
            }
        }
        QPointer<const QStyle> style;
        QStyle::StandardPixmap which;
        bool hasOption;
        QStyleOption option;
        QPointer<const QWidget> widget;
        bool made = false;
        QIcon icon;
    };

    QIcon& Made()
    {
        Shared& shared = *m_shared;
        if (!shared.made && shared.style) {
            shared.icon = shared.style->standardIcon(
                shared.which, shared.hasOption ? &shared.option : nullptr, shared.widget);
            shared.made = true;
        }
        return shared.icon;
    }

    std::shared_ptr<Shared> m_shared;
};
} // namespace

ApplicationStyle::ApplicationStyle(QStyle* base)
    : QProxyStyle(base)
{ }

QIcon ApplicationStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (!SeldomShown(standardIcon))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    return QIcon(new DeferredStandardIconEngine(baseStyle(), standardIcon, option, widget));
}

void InstallApplicationStyle()
{
    if (qobject_cast<ApplicationStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ApplicationStyle(QApplication::style()));
}

const QStyle* UnderlyingStyle(const QStyle* style)
{
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style;
}
