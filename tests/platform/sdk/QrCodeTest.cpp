/*
 * Checks first the module matrix that QrCode builds from a text, then the texture drawn from such
 * a matrix. The matrix is tested by its finder patterns and size, the texture by sampling single
 * pixels whose module can be worked out by hand.
 */
#include "platform/sdk/QrCode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The 7x7 finder pattern: dark ring, light ring, dark 3x3 centre.
bool HasFinder(const QrMatrix& m, int ox, int oy) {
    // Cells in neither ring nor centre must be light: (1, 1) is light, (3, 3) is dark.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            if (m.dark(ox + x, oy + y) != (ring || centre)) return false;
        }
    }
    return true;
}

TEST(QrCodeTest, EncodesTextIntoAModuleMatrixWithFinderPatterns) {
    auto small = QrCode::Encode("hello");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size, 21);  // version 1
    EXPECT_TRUE(HasFinder(*small, 0, 0));
    EXPECT_TRUE(HasFinder(*small, small->size - 7, 0));
    EXPECT_TRUE(HasFinder(*small, 0, small->size - 7));
    // Only three corners carry a finder, which is how a reader tells the code's orientation.
    EXPECT_FALSE(HasFinder(*small, small->size - 7, small->size - 7));

    const std::string key = "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin";  // a wallet public key
    auto wallet = QrCode::Encode(key, QrErrorCorrection::High);
    ASSERT_TRUE(wallet);
    // More text at a higher correction level needs a larger matrix, and encoding it again must
    // give the same modules.
    EXPECT_GT(wallet->size, small->size);
    EXPECT_EQ(QrCode::Encode(key, QrErrorCorrection::High)->modules, wallet->modules);

    EXPECT_FALSE(QrCode::Encode(""));
    // 8000 characters exceed the capacity of the largest QR code.
    EXPECT_FALSE(QrCode::Encode(std::string(8000, 'x')));
}

TEST(QrCodeTest, TextureShowsTheCodeTopDownWithAQuietZone) {
    auto matrix = QrCode::Encode("hello");
    ASSERT_TRUE(matrix);
    // 21 modules plus a quiet zone of 2 on both sides make 25, and 250 / 25 gives 10 pixels each.
    auto texture = QrCode::ToTexture(*matrix, 250, 250, 2);  // 25 modules of 10 pixels
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 250);
    const auto pixels = texture->GetPixels32();
    // Pixel rows start at the bottom, so the row is flipped: 5 from the top is row 244.
    auto shade = [&](int x, int yFromTop) { return pixels[static_cast<std::size_t>(249 - yFromTop) * 250 + x].r; };
    EXPECT_EQ(shade(5, 5), 255);     // quiet zone
    // Pixel 25 lies in cell 2, and taking off the quiet zone of 2 gives module 0.
    EXPECT_EQ(shade(25, 25), 0);     // module (0, 0): finder ring
    EXPECT_EQ(shade(35, 35), 255);   // module (1, 1): light ring
    EXPECT_EQ(shade(55, 55), 0);     // module (3, 3): finder centre
    EXPECT_EQ(shade(245, 245), 255); // quiet zone at the far corner
    EXPECT_EQ(QrCode::Generate("", 256, 256), nullptr);
    EXPECT_EQ(QrCode::Generate("abc", 256, 256)->height(), 256);
}

}  // namespace
}  // namespace engine
