/*
 * Checks the tray item and the masking of its picture. Without a tray the item does not exist, yet
 * it takes images, menus and repeated closing and still keeps its title. The masking tests work on
 * plain images and need no tray.
 */
#include "platform/ui/statusitem.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

TEST(StatusItem, AbsentWithoutTrayAndEveryCallHarmless) {
    // The offscreen platform of the tests has no tray.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    fw::StatusItem item;
    EXPECT_FALSE(item.exists());
    QMenu menu;
    item.setImage(QImage(16, 16, QImage::Format_RGB32), QImage(16, 16, QImage::Format_RGB32));
    item.setImage(fw::Picture::create(16, 16), nullptr);
    // Null pictures are accepted as well, both as image and as mask.
    item.setImage(fw::PicturePtr(), fw::PicturePtr());
    item.setTitle(QStringLiteral("Skyloom"));
    EXPECT_EQ(item.title(), QStringLiteral("Skyloom"));
    item.setMenu(&menu);
    item.onAction([] {});
    item.Close();
    item.Close();
    EXPECT_FALSE(item.exists());
}

TEST(StatusItem, MaskWhiteIsTransparentBlackOpaque) {
    QImage image(4, 1, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixelColor(0, 0, Qt::black);
    mask.setPixelColor(1, 0, Qt::white);
    mask.setPixelColor(2, 0, QColor(128, 128, 128));
    mask.setPixelColor(3, 0, Qt::black);
    const QImage result = fw::maskedImage(image, mask);
    EXPECT_EQ(result.pixelColor(0, 0), QColor(200, 100, 50, 255));
    EXPECT_EQ(result.pixelColor(1, 0).alpha(), 0);
    // Opacity is the mask's brightness turned round: 255 less 128 gives 127, with one step allowed
    // for rounding.
    EXPECT_NEAR(result.pixelColor(2, 0).alpha(), 127, 1);
    EXPECT_EQ(result.pixelColor(3, 0).red(), 200);
}

TEST(StatusItem, MaskOfOtherSizeIsScaledAndNullMaskKeepsPicture) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImage mask(2, 2, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixelColor(0, 0, Qt::black);
    // Each mask pixel covers a 4 by 4 block of the picture. The points checked, (1, 1) and (6, 6),
    // lie well inside the black and the white block, away from the edges between them.
    const QImage result = fw::maskedImage(image, mask);
    ASSERT_EQ(result.size(), image.size());
    EXPECT_EQ(result.pixelColor(1, 1).alpha(), 255);
    EXPECT_EQ(result.pixelColor(6, 6).alpha(), 0);
    // A null mask means no masking, while a null picture stays null whatever the mask.
    EXPECT_EQ(fw::maskedImage(image, QImage()), image);
    EXPECT_TRUE(fw::maskedImage(QImage(), mask).isNull());
}

} // namespace
