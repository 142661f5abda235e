#include <functional>

#include "OffscreenScene.h"
#include "platform/gui/GUI.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::window::testing {
namespace {

// Runs a function in its OnGUI.
class Painter : public Behaviour {
public:
    std::function<void()> paint;
    void OnGUI() override {
        if (paint) paint();
    }
};

TEST_F(OffscreenTest, TheImmediateGuiIsDrawnOverTheWorldWithItsRectanglesFromTheTopLeft) {
    MakeCamera(Color(0, 0, 0, 1));
    MakeCube({0, 0, 5}, Color(1, 0, 0, 1));
    auto tex = Texture2D::Create(2, 2);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) tex->SetPixel(x, y, Color(0, 0, 1, 1));
    tex->Apply();
    auto* painter = GameObject::Create("HUD")->AddComponent<Painter>();
    painter->paint = [&] {
        // A texture 20 px from the top-left corner, over the cube at the centre.
        GUI::DrawTexture(Rect(20, 10, 40, 30), tex);
        GUI::DrawTexture(Rect(150, 80, 20, 20), tex);
        GUI::Label(Rect(200, 10, 100, 40), GUIContent("Score"));
    };
    Frame();
    // GUI y runs down: the rectangle (20, 10, 40, 30) covers screen rows 180-10-30 .. 180-10.
    EXPECT_TRUE(Near(Pixel(21, 168), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(Pixel(58, 141), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(Pixel(21, 171), Color(0, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(21, 138), Color(0, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(160, 90), Color(0, 0, 1, 1)));  // over the cube
    EXPECT_TRUE(Near(Pixel(160, 75), Color(1, 0, 0, 1)));  // the cube below it
    // The label's glyphs light some pixels of its rectangle.
    int lit = 0;
    for (int x = 200; x < 300; ++x)
        for (int y = 130; y < 170; ++y) lit += Pixel(x, y).r > 0.5f;
    EXPECT_GT(lit, 20);
    painter->paint = nullptr;
    Frame();
    EXPECT_TRUE(Near(Pixel(21, 168), Color(0, 0, 0, 1)));
}

// Marks the immediate GUI draws over the world (name plates) lie under the screen's interface panels.
TEST_F(OffscreenTest, ScreenCanvasesCoverTheImmediateGui) {
    MakeCamera(Color(0, 0, 0, 1));
    auto tex = Texture2D::Create(1, 1);
    tex->SetPixel(0, 0, Color(0, 0, 1, 1));
    tex->Apply();
    auto* painter = GameObject::Create("Plates")->AddComponent<Painter>();
    // Across the screen's top band, GUI y from the top: rows 180-20 .. 180-60.
    painter->paint = [&] { GUI::DrawTexture(Rect(0, 20, 320, 40), tex); };
    GameObject* canvas = ui::CreateUIObject("HUD");
    canvas->AddComponent<ui::Canvas>();
    GameObject* panel = ui::CreateUIObject("Panel", canvas);
    auto* rt = ui::RectTransform::Of(panel);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({100, 100});
    rt->SetSizeDelta({60, 60});
    panel->AddComponent<ui::Image>()->SetColor(Color(0, 1, 0, 1));
    Frame();
    EXPECT_TRUE(Near(Pixel(130, 140), Color(0, 1, 0, 1))) << "the panel over the mark";
    EXPECT_TRUE(Near(Pixel(40, 140), Color(0, 0, 1, 1))) << "the mark beside the panel";
}

}  // namespace
}  // namespace engine::window::testing
