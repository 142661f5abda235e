// The engine's built-in interface sprites: each name draws its shape in white,
// with soft (anti-aliased) edges, and is shared by every image asking for it.

#include "UITestScene.h"

#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/BuiltinSprites.h"

namespace engine::ui::testing {
namespace {

namespace Sprites = BuiltinSprites;

// Alpha at a point given in shares of the texture (0..1 each way).
float AlphaAt(const Sprite& sprite, float u, float v) {
    const Texture2D& texture = *sprite.texture();
    const int x = std::min(texture.width() - 1, static_cast<int>(u * static_cast<float>(texture.width())));
    const int y = std::min(texture.height() - 1, static_cast<int>(v * static_cast<float>(texture.height())));
    return texture.GetPixel(x, y).a;
}

TEST_F(UITest, BuiltinSpritesDrawTheirShapes) {
    const struct {
        std::string_view name;
        float centre, corner;  // alpha at the middle and at a corner
    } cases[] = {
        {Sprites::kCircle, 1, 0},       {Sprites::kRing, 0, 0},  {Sprites::kKnob, 1, 0},     {Sprites::kRoundedRect, 1, 0},
        {Sprites::kRoundedFrame, 0, 0}, {Sprites::kArrow, 1, 0}, {Sprites::kVignette, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const std::shared_ptr<Sprite> sprite = Sprites::Get(c.name);
        ASSERT_TRUE(sprite && sprite->texture());
        EXPECT_EQ(sprite->name(), c.name);
        EXPECT_EQ(Sprites::Get(c.name), sprite) << "one shared sprite per name";
        EXPECT_EQ(sprite->texture()->uploadedPixels().size(),
                  static_cast<std::size_t>(sprite->texture()->width() * sprite->texture()->height()))
            << "handed to the renderer";
        const Color middle = sprite->texture()->GetPixel(sprite->texture()->width() / 2, sprite->texture()->height() / 2);
        EXPECT_EQ(middle.r, 1.0f) << "white, so an image's colour tints it";
        EXPECT_NEAR(middle.a, c.centre, 0.02f);
        EXPECT_NEAR(AlphaAt(*sprite, 0, 0), c.corner, 0.02f);
        int soft = 0;
        for (const Color& pixel : sprite->texture()->GetPixels()) soft += pixel.a > 0.05f && pixel.a < 0.95f;
        EXPECT_GT(soft, sprite->texture()->width() / 2) << "soft edges, not cut ones";
    }
}

// The square fills backgrounds and bars edge to edge: opaque white everywhere, corners included.
TEST_F(UITest, TheBuiltinSquareIsOpaqueToItsEdges) {
    const std::shared_ptr<Sprite> sprite = Sprites::Get(Sprites::kSquare);
    ASSERT_TRUE(sprite && sprite->texture());
    for (const Color& pixel : sprite->texture()->GetPixels()) EXPECT_EQ(pixel, Color::white());
    EXPECT_EQ(sprite->texture()->uploadedPixels().size(), sprite->texture()->GetPixels().size());
}

TEST_F(UITest, RoundedSpritesKeepTheirCornersWhenSliced) {
    for (std::string_view name : {Sprites::kRoundedRect, Sprites::kRoundedFrame}) {
        const std::shared_ptr<Sprite> sprite = Sprites::Get(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->border().x, Sprites::kRoundedBorder);
        EXPECT_EQ(sprite->border().w, Sprites::kRoundedBorder);
        // The rounded corner lies within the border: its mid-edge is opaque, its corner clear.
        EXPECT_GT(AlphaAt(*sprite, 0.01f, 0.5f), 0.5f) << name;
        EXPECT_LT(AlphaAt(*sprite, 0.02f, 0.02f), 0.1f) << name;
    }
}

TEST_F(UITest, AnUnknownBuiltinSpriteIsNullAndLogged) {
    std::vector<std::string> errors;
    engine.log().AddSink([&](const LogEntry& e) {
        if (e.type == LogType::Error) errors.push_back(e.message);
    });
    EXPECT_EQ(Sprites::Get("UI/Nothing"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UI/Nothing"), std::string::npos);
    EXPECT_EQ(Sprites::Names().size(), 8u);
    for (const std::string& name : Sprites::Names()) EXPECT_NE(Sprites::Get(name), nullptr) << name;
}

}  // namespace
}  // namespace engine::ui::testing
