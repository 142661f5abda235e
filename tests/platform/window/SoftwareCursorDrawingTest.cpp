// A cursor picture is drawn by the window pass over every panel, its hot spot
// on the pointer, while the cursor shows; the default cursor draws nothing.

#include "OffscreenScene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::window::testing {
namespace {

TEST_F(OffscreenTest, ACursorPictureCoversThePanelsWithItsHotSpotOnThePointer) {
    MakeCamera(Color(0, 0, 0, 1));
    GameObject* canvas = ui::CreateUIObject("HUD");
    canvas->AddComponent<ui::Canvas>()->sortingOrder = 100;
    GameObject* panel = ui::CreateUIObject("Panel", canvas);
    auto* rt = ui::RectTransform::Of(panel);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({320, 180});
    panel->AddComponent<ui::Image>()->SetColor(Color(1, 0, 0, 1));
    auto picture = Texture2D::Create(20, 20);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) picture->SetPixel(x, y, Color(0, 1, 0, 1));
    picture->Apply();
    engine.GetService<InputSystem>().MoveMouseTo({100, 100});
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    Cursor::SetCursor(picture, {10, 10}, CursorMode::ForceSoftware);
    EXPECT_TRUE(Cursor::softwareCursorShown());
    Frame();
    // The picture spans 20 px around the pointer: the hot spot is 10 px in from its top-left corner.
    EXPECT_TRUE(Near(Pixel(91, 91), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(108, 108), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(112, 100), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(100, 88), Color(1, 0, 0, 1)));

    // A locked cursor is not drawn; nor is the default one.
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::softwareCursorShown());
    Frame();
    EXPECT_TRUE(Near(Pixel(100, 100), Color(1, 0, 0, 1)));
    Cursor::SetLockState(CursorLockMode::None);
    const int changes = Cursor::changes();
    Cursor::RestoreDefault();
    EXPECT_EQ(Cursor::changes(), changes + 1);
    EXPECT_FALSE(Cursor::texture());
    EXPECT_EQ(Cursor::mode(), CursorMode::Auto);
    EXPECT_FALSE(Cursor::softwareCursorShown());
    Frame();
    EXPECT_TRUE(Near(Pixel(100, 100), Color(1, 0, 0, 1)));
}

}  // namespace
}  // namespace engine::window::testing
