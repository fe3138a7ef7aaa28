#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "tests/support/CommandPrinting.h"
#include "ui/Icons.h"

namespace {
// Counts the pixels an image draws (not fully transparent); an icon that fails to render is
// all transparent.
int DrawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return drawn;
}

TEST(IconsTest, EveryToolbarButtonHasItsOwnImageAtOneAndTwiceTheBarsSize)
{
    std::vector<QImage> seen;
    for (Cmd id : ToolbarResource::ForMainWindow()) {
        if (id == ToolbarResource::Separator)
            continue;
        SCOPED_TRACE(id);
        const QIcon icon = ToolbarIcon(id);
        ASSERT_FALSE(icon.isNull());
        for (int size : { 15, 30 }) {
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            EXPECT_EQ(image.size(), QSize(size, size)) << "drawn at that size, not scaled";
            // A legible image covers a fair part of its square, and never all of it.
            const int drawn = DrawnPixels(image);
            EXPECT_GT(drawn, size * size / 8);
            EXPECT_LT(drawn, size * size);
        }
        const QImage small = icon.pixmap(QSize(15, 15), 1.0).toImage();
        for (const QImage& other : seen)
            EXPECT_NE(small, other) << "two buttons look alike";
        seen.push_back(small);
    }
    EXPECT_EQ(seen.size(), 14u);
}

// Pixels that stand out from a bar of colour `bar`: the image drawn over the bar, counted where
// its lightness differs clearly from the bar's.
int PixelsStandingOut(const QImage& image, const QColor& bar)
{
    QImage onBar(image.size(), QImage::Format_RGB32);
    onBar.fill(bar);
    QPainter p(&onBar);
    p.drawImage(0, 0, image);
    p.end();
    int standing = 0;
    for (int y = 0; y < onBar.height(); ++y)
        for (int x = 0; x < onBar.width(); ++x)
            standing += std::abs(qGray(onBar.pixel(x, y)) - qGray(bar.rgb())) > 60 ? 1 : 0;
    return standing;
}

TEST(IconsTest, ToolbarImagesStandOutOnLightAndDarkBars)
{
    const struct Bar {
        const char* name;
        QColor colour;
    } bars[] = { { "light", QColor(239, 239, 239) }, { "dark", QColor(45, 45, 45) } };
    for (Cmd id : ToolbarResource::ForMainWindow()) {
        if (id == ToolbarResource::Separator)
            continue;
        for (const Bar& bar : bars)
            for (int size : { 15, 30 }) {
                SCOPED_TRACE(std::to_string(CommandNumber(id)) + " on a " + bar.name + " bar at "
                    + std::to_string(size));
                const QImage image = ToolbarIcon(id).pixmap(QSize(size, size), 1.0).toImage();
                EXPECT_GT(PixelsStandingOut(image, bar.colour), size * size / 8);
            }
    }
}

TEST(IconsTest, ApplicationAndDocumentIconsRenderAtDesktopSizes)
{
    for (const QIcon& icon : { AppIcon(), DocumentIcon() })
        for (int size : { 16, 32, 64 }) {
            SCOPED_TRACE(size);
            ASSERT_FALSE(icon.isNull());
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            EXPECT_GT(DrawnPixels(image), size * size / 4);
        }
}

TEST(IconsTest, ACommandWithoutAButtonHasNoImage)
{
    EXPECT_TRUE(ToolbarIcon(CommandOfNumber(57642)).isNull()) << "Select All";
}

// The art is read only when an image is first drawn; art that is not among the resources still
// makes no icon, so no button or window shows an empty image.
TEST(IconsTest, ArtMissingFromTheResourcesMakesNoIcon)
{
    const QIcon icon = SvgIconAtScales(QStringLiteral("no-such-art.svg"), 15);
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(icon.pixmap(QSize(15, 15), 1.0).isNull());
}
} // namespace
