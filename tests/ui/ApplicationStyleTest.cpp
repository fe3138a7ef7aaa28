#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "resources/MenuResources.h"
#include "ui/ApplicationStyle.h"
#include "ui/CommandActions.h"
#include "ui/MenuBuilder.h"

namespace {
// The standard images the application style makes only when they are drawn, with the sizes a
// bar, a title bar or a menu asks them at.
const QStyle::StandardPixmap kDeferred[] = { QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_TitleBarMenuButton,
    QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton,
    QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarShadeButton,
    QStyle::SP_TitleBarUnshadeButton, QStyle::SP_TitleBarContextHelpButton,
    // One the application style hands straight on.
    QStyle::SP_MessageBoxWarning };
const int kSizes[] = { 8, 12, 16, 32 };

QStyleOption OptionFor(Qt::LayoutDirection direction)
{
    QStyleOption option;
    option.direction = direction;
    option.palette = QApplication::palette();
    return option;
}

// The images are Qt's own, as the plain style gives them, in either direction and in every mode.
TEST(ApplicationStyleTest, StandardImagesAreThoseOfTheStyleUnderneath)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap which : kDeferred)
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            const QStyleOption option = OptionFor(direction);
            const QIcon expected = plain->standardIcon(which, &option);
            const QIcon icon = style.standardIcon(which, &option);
            SCOPED_TRACE(std::to_string(which) + (direction == Qt::RightToLeft ? " rtl" : " ltr"));
            EXPECT_EQ(icon.isNull(), expected.isNull());
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
            for (int size : kSizes)
                for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active }) {
                    SCOPED_TRACE(size);
                    EXPECT_EQ(icon.actualSize(QSize(size, size), mode),
                        expected.actualSize(QSize(size, size), mode));
                    EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0, mode).toImage(),
                        expected.pixmap(QSize(size, size), 1.0, mode).toImage());
                }
        }
}

// A style chosen for the run (here as -style would) stays the one the windows and the menus are
// drawn in once the application style is put over it, however often that is done.
TEST(ApplicationStyleTest, TheStyleChosenForTheRunStaysUnderneath)
{
    QApplication::setStyle(QStringLiteral("Windows"));
    InstallApplicationStyle();
    InstallApplicationStyle();
    auto* installed = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->baseStyle()->name(), QStringLiteral("windows"));
    EXPECT_EQ(UnderlyingStyle(QApplication::style())->name(), QStringLiteral("windows"));

    QWidget owner;
    CommandActions actions(&owner);
    const BuiltMenu built
        = BuildMenu(MenuResources::Menu(MenuResources::NoDocument), actions, &owner);
    ASSERT_FALSE(built.all.empty());
    for (QMenu* menu : built.all)
        EXPECT_EQ(UnderlyingStyle(menu->style())->name(), QStringLiteral("windows"));
}
} // namespace
