#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "resources/ToolbarResource.h"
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
    for (int id : ToolbarResource::MainFrame()) {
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
    EXPECT_EQ(seen.size(), 13u);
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
    EXPECT_TRUE(ToolbarIcon(57642).isNull()) << "Select All";
}
} // namespace
