/*
 * Checks the picture type's starting pixels, its refusal of negative sizes, and that a copy shares
 * neither pixels nor mask with its source.
 */
#include "platform/exceptions.h"
#include "platform/picture.h"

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

TEST(Picture, CreateRefusesImpossibleSizes) {
    // A negative size is reported in two ways: create gives a null pointer, the constructor
    // throws. Zero by zero is accepted.
    EXPECT_EQ(fw::Picture::create(-1, 10), nullptr);
    EXPECT_THROW(fw::Picture(10, -1), fw::OutOfBoundsException);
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
    EXPECT_NE(dup->Mask(), pic->Mask());
}

} // namespace
