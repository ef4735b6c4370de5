/*
 * Checks how a picture is created, filled, copied and cut into parts, and how it keeps track of
 * whether all its pixels are opaque. The answer of opaque() is remembered, so the tests ask for it
 * first, then write pixels and ask again: an answer kept past a write would show. Copies are told
 * from shared pixels either by changing the source afterwards or by comparing scan line addresses.
 */
#include "platform/core/exceptions.h"
#include "platform/pictures/picture.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(Picture, NewPictureIsOpaqueWhite) {
    fw::Picture pic(7, 5);
    ASSERT_EQ(pic.Width(), 7);
    ASSERT_EQ(pic.Height(), 5);
    EXPECT_EQ(pic.Depth(), 32);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(pic.Pixel(x, y), QColor(255, 255, 255, 255)) << x << "," << y;
        }
    }
}

// A picture of one colour is that colour, opaque whatever alpha it was given, and known so.
TEST(Picture, FilledPictureIsOneOpaqueColour) {
    const fw::PicturePtr pic = fw::Picture::filled(6, 4, QColor(10, 20, 30, 40));
    ASSERT_EQ(QSize(pic->Width(), pic->Height()), QSize(6, 4));
    EXPECT_EQ(pic->Depth(), 32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(pic->Pixel(x, y), QColor(10, 20, 30)) << x << "," << y;
        }
    }
    EXPECT_TRUE(pic->opaque());
    // A negative size throws here, as it does from the constructor, whereas create returns null.
    EXPECT_THROW(fw::Picture::filled(-1, 4, Qt::black), fw::OutOfBoundsException);
}

// What is remembered of a picture's opacity follows every way its pixels are written.
TEST(Picture, OpacityIsRememberedOnlyUntilThePixelsChange) {
    fw::Picture pic(6, 4);
    ASSERT_TRUE(pic.opaque());
    ASSERT_TRUE(pic.opaque()); // asked again: the remembered answer
    // Each write leaves at least one pixel that is not opaque. The first touches only the last
    // pixel of the 6 by 4 picture and the second only the first, so a check that misses either end
    // fails.
    const std::function<void(fw::Picture&)> writes[] = {
        [](fw::Picture& p) { reinterpret_cast<quint32*>(p.image().scanLine(3))[5] = 0x80000000u; },
        [](fw::Picture& p) { reinterpret_cast<quint32*>(p.image().bits())[0] = 0; },
        [](fw::Picture& p) { p.image().setPixel(1, 1, 0x40102030u); },
        [](fw::Picture& p) { p.image().fill(Qt::transparent); },
        [](fw::Picture& p) {
            QPainter painter(&p.image());
            // The default mode would blend the faint colour over white and leave the pixels
            // opaque; Source mode stores its alpha as it is.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(0, 0, 2, 2, QColor(0, 0, 0, 10));
        },
        [](fw::Picture& p) { p.setPixel(2, 2, QColor(1, 2, 3, 4)); },
        [](fw::Picture& p) {
            p.image() = QImage(6, 4, fw::Picture::kFormat);
            p.image().fill(0);
        },
    };
    int n = 0;
    for (const auto& write : writes) {
        pic.image().fill(Qt::white);
        // This also makes the picture remember that it is opaque just before the write. Without it
        // there would be no old answer for the write to invalidate.
        ASSERT_TRUE(pic.opaque()) << n;
        write(pic);
        EXPECT_FALSE(pic.opaque()) << n;
        EXPECT_EQ(pic.opaque(), fw::isOpaque(pic.image())) << n;
        ++n;
    }
}

// A part of a picture known to be opaque is known so too, and is a copy.
TEST(Picture, APartKeepsWhatIsKnownOfOpacity) {
    fw::Picture pic(8, 6);
    // Pixel (7, 5) is the bottom right corner: outside the first part, which ends at (3, 2), and
    // inside the second, which covers x 4 to 7 and y 3 to 5.
    reinterpret_cast<quint32*>(pic.image().scanLine(5))[7] = 0x10000000u;
    const auto part = pic.part(QRect(0, 0, 4, 3));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->image().size(), QSize(4, 3));
    EXPECT_TRUE(part->opaque());
    EXPECT_FALSE(pic.opaque());
    EXPECT_FALSE(pic.part(QRect(4, 3, 4, 3))->opaque());
    pic.image().fill(Qt::white);
    ASSERT_TRUE(pic.opaque());
    const auto known = pic.part(QRect(2, 2, 3, 3));
    pic.image().fill(Qt::transparent);
    EXPECT_TRUE(known->opaque()) << "a copy, not a view";
    EXPECT_EQ(known->image().pixel(0, 0), 0xFFFFFFFFu);
}

// Rows of a picture nothing else holds lie over its pixels and outlive it; rows of a shared
// picture are a copy.
TEST(Picture, RowsOfAPictureNothingElseHoldsAreNotCopied) {
    auto pic = fw::Picture::create(5, 8);
    for (int y = 0; y < 8; ++y) {
        // Stores the row number in the blue channel, so row 3 of the rows taken from 2 on must
        // read 5.
        pic->image().setPixel(0, y, 0xFF000000u | quint32(y));
    }
    ASSERT_TRUE(pic->opaque());
    const uchar* pixels = pic->image().constScanLine(2);
    // The move gives up the only hold on the picture, which lets its pixels be reused; the address
    // taken before it shows that they were.
    auto rows = fw::Picture::rowsOf(std::move(pic), 2, 4);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->image().size(), QSize(5, 4));
    EXPECT_EQ(rows->image().constScanLine(0), pixels);
    EXPECT_EQ(rows->image().pixel(0, 3), 0xFF000005u);
    EXPECT_TRUE(rows->opaque());
    rows->image().setPixel(1, 1, 0x20202020u); // written in place, without a copy
    EXPECT_EQ(rows->image().constScanLine(0), pixels);
    EXPECT_FALSE(rows->opaque());

    auto shared = fw::Picture::create(5, 8);
    const auto holder = shared;
    auto copied = fw::Picture::rowsOf(shared, 1, 2);
    EXPECT_NE(copied->image().constScanLine(0), holder->image().constScanLine(1));
    EXPECT_EQ(copied->image().size(), QSize(5, 2));
}

TEST(Picture, CreateRefusesImpossibleSizes) {
    EXPECT_EQ(fw::Picture::create(-1, 10), nullptr);
    EXPECT_THROW(fw::Picture(10, -1), fw::OutOfBoundsException);
    // An empty picture is valid; only negative sizes are refused.
    EXPECT_NE(fw::Picture::create(0, 0), nullptr);
}

TEST(Picture, CopyIsDeepAndKeepsMask) {
    auto pic = fw::Picture::create(3, 3);
    pic->setMask(fw::Picture::create(3, 3));
    pic->setPixel(1, 1, QColor(10, 20, 30));
    auto dup = pic->copy();
    pic->setPixel(1, 1, QColor(200, 0, 0));
    EXPECT_EQ(dup->Pixel(1, 1), QColor(10, 20, 30));
    ASSERT_NE(dup->Mask(), nullptr);
    // The masks must be two objects, so that the copy does not share its mask with the source.
    EXPECT_NE(dup->Mask(), pic->Mask());
}

} // namespace
