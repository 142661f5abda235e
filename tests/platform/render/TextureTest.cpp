/*
 * Tests textures and sprites purely on the CPU side: PNG encoding and decoding, byte rounding,
 * wrap modes, copying from a render texture, and the geometry of a sprite cut from a texture.
 * SetPixel changes the readable pixels, and Apply publishes them as the uploaded copy, so the two
 * can differ in between.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

using namespace engine;

namespace {

// A texture with a distinct colour in every pixel, including partial alpha.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
    // The channels fit a byte up to x = 6 and y = 5; larger sizes would wrap around and could
    // repeat values. Red tells the columns apart and green the rows.
    auto tex = Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, Color32{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                                        static_cast<std::uint8_t>(7 * x + 3 * y), static_cast<std::uint8_t>(255 - 20 * x)}
                                    .ToColor());
    return tex;
}

}  // namespace

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndOrientation) {
    auto tex = Gradient(5, 3);
    tex->Apply();
    const std::vector<std::uint8_t> png = tex->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // Starts at another size on purpose: LoadImage has to take the dimensions from the file.
    Texture2D back(2, 2);
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 3);
    EXPECT_EQ(back.GetPixels32(), tex->GetPixels32());
    // (0, 0) is the bottom-left corner on both sides of the file.
    EXPECT_EQ(Color32::FromColor(back.GetPixel(4, 0)), Color32::FromColor(tex->GetPixel(4, 0)));
    // Loading publishes the pixels by itself, with no call to Apply here.
    EXPECT_EQ(back.applyCount(), 1);
    EXPECT_EQ(back.uploadedPixels(), tex->GetPixels32());
}

TEST(Texture2D, LoadImageRefusesGarbageAndKeepsContent) {
    auto tex = Gradient(2, 2);
    const auto before = tex->GetPixels32();
    // Starts like a real PNG signature, so a look at the first four bytes alone would not reject
    // it.
    const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(tex->LoadImage(junk));
    std::vector<std::uint8_t> truncated = tex->EncodeToPNG();
    // The header is intact but the image data stops halfway, so the failure shows only during
    // decoding, and the old pixels must still be there afterwards.
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(tex->LoadImage(truncated));
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->GetPixels32(), before);
}

TEST(Texture2D, PixelsKeepBytePrecisionAndApplyPublishes) {
    Texture2D tex(4, 4);
    tex.SetPixel(1, 2, {0.5f, 0.25f, 1.2f, -1.0f});
    const Color c = tex.GetPixel(1, 2);
    // 0.5 * 255 = 127.5 rounds to 128 and 0.25 * 255 = 63.75 to 64, while 1.2 and -1 are clamped
    // to 255 and 0.
    EXPECT_EQ(Color32::FromColor(c), (Color32{128, 64, 255, 0}));
    EXPECT_FLOAT_EQ(c.r, 128.0f / 255.0f);
    EXPECT_TRUE(tex.hasPendingChanges());
    EXPECT_TRUE(tex.uploadedPixels().empty());
    tex.Apply();
    EXPECT_FALSE(tex.hasPendingChanges());
    // Pixels are stored row by row from the bottom, so (1, 2) in a texture 4 wide is at index 9.
    EXPECT_EQ(tex.uploadedPixels()[2 * 4 + 1], (Color32{128, 64, 255, 0}));

    // Wrap modes for reads outside the image.
    tex.SetPixel(0, 0, Color::red());
    tex.wrapMode = TextureWrapMode::Repeat;
    // Repeat wraps 4 to 0 in a texture of size 4, and Clamp below pulls -3 up to 0, so both reads
    // reach the red pixel.
    EXPECT_EQ(tex.GetPixel(4, 4), Color::red());
    tex.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(tex.GetPixel(-3, -3), Color::red());

    // A block of the wrong size is refused.
    std::vector<Color> three(3, Color::white());
    // A 2 by 2 block needs four colours.
    EXPECT_FALSE(tex.SetPixels(0, 0, 2, 2, three));
    // Float formats keep values outside [0, 1].
    Texture2D hdr(1, 1, TextureFormat::RGBAFloat);
    hdr.SetPixel(0, 0, {2.5f, 0.1234f, -1.0f, 1.0f});
    EXPECT_EQ(hdr.GetPixel(0, 0), (Color{2.5f, 0.1234f, -1.0f, 1.0f}));

    // The second argument gives up the readable copy after the upload, so there is nothing left to
    // encode.
    tex.Apply(false, true);
    EXPECT_FALSE(tex.isReadable());
    EXPECT_TRUE(tex.EncodeToPNG().empty());
}

TEST(Texture2D, ReadPixelsFromActiveRenderTexture) {
    auto rt = RenderTexture::Create(8, 8);
    rt->Clear(Color::blue());
    rt->SetPixel(2, 3, Color::green());
    RenderTexture::SetActive(rt);
    Texture2D shot(4, 4);
    // Copies a 4 by 4 block whose corner is (1, 2) in the source to (0, 0) here, so the green
    // pixel at (2, 3) arrives at (1, 1).
    shot.ReadPixels(1, 2, 4, 4, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(shot.GetPixel(1, 1), Color::green());
    EXPECT_EQ(shot.GetPixel(0, 0), Color::blue());
}

TEST(Sprite, RectPivotAndUv) {
    auto tex = Texture2D::Create(200, 100);
    auto sprite = Sprite::Create(tex, Rect{50, 0, 100, 50}, {0.0f, 0.0f}, 50.0f);
    EXPECT_EQ(sprite->texture(), tex);
    EXPECT_EQ(sprite->pivot(), (Vector2{0, 0}));
    // The pixel rectangle divided by the texture size: 50/200, 0/100, 100/200 and 50/100.
    EXPECT_EQ(sprite->uvRect(), (Rect{0.25f, 0.0f, 0.5f, 0.5f}));
    const Bounds b = sprite->bounds();
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    // 100 by 50 pixels at 50 per unit are 2 by 1 units, and the zero pivot puts the lower left
    // corner at the origin.
    EXPECT_EQ(b.max(), (Vector3{2, 1, 0}));
}
