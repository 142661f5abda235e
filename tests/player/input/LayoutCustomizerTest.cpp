// The touch layout customizer on the match controls: move, resize and fade a
// control, save, leave and come back; cancel; the stored form and its faults.

#include "support/PlayerTestSupport.h"
#include "content/controls/ControlsCanvas.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "player/input/layout/kx_LayoutCustomizer.h"
#include "player/input/layout/kx_LayoutMark.h"
#include "player/input/layout/kx_LayoutPropertiesWindow.h"
#include "player/input/layout/kx_MarkUIFrame.h"
#include "player/input/layout/kx_ModifiableLayout.h"

using namespace Vantor;
using namespace Vantor::Addon::LayoutCustomizer;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// Drives the layout customizer on the controls canvas: a scene is loaded, a control is changed
// through its mark or the properties window, and its rectangle is compared with one read earlier.
// Enter() must run first in the tests that use the customizer, since it loads the scene and
// fetches the live instance. Loading a scene builds its objects anew, so control pointers taken
// before a second Enter() are stale and are looked up again. What survives between two loads is
// the text in PlayerPrefs, and the build counter tells whether a scene was loaded at all.
class LayoutCustomizer : public playertest::ClientTest {
protected:
    LayoutCustomizer() {
        // The controls' canvas is 720 units high: at this size a unit is a pixel, as the
        // drags and centres below count.
        engine::Screen::SetResolution(1280, 720, true);
        content::controls::RegisterTemplates();
        // Both scenes get the same content, so a difference in behaviour between them can only
        // come from the scene's name. The builder runs when a scene is loaded, not here: the
        // counter is still 0 until the first Enter().
        for (const char* scene : {"Layout Match", "MainMenu"})
            engine::SceneManager::AddSceneToBuild(scene, [this](engine::SceneBuildContext&) {
                ++builds;
                engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
                engine::GameObject* es = engine::GameObject::Create("EventSystem");
                es->AddComponent<engine::ui::EventSystem>();
                es->AddComponent<engine::ui::StandaloneInputModule>();
                engine::Templates::Instantiate(content::controls::kControlsCanvas);
            });
    }
    // The ASSERT macros return from the function they stand in, so this has to return void, and a
    // failed one ends Enter() and not the test that called it.
    void Enter(const char* scene = "Layout Match") {
        engine::SceneManager::LoadScene(scene);
        driver.Step(3);
        customizer = kx_LayoutCustomizer::Instance();
        ASSERT_NE(customizer, nullptr);
        ASSERT_TRUE(customizer->IsSetupLoaded);
    }
    kx_ModifiableLayout* Control(const std::string& name) const {
        engine::GameObject* go = driver.Find(name);
        return go ? go->GetComponent<kx_ModifiableLayout>() : nullptr;
    }
    // Taken from the world rectangle, so the result does not depend on the pivot or the anchors;
    // the size test needs this with its corner pivot.
    static Vector2 Centre(kx_ModifiableLayout* c) {
        const engine::Rect r = c->ThisRectangle()->WorldRect();
        return r.center();
    }
    std::string Stored() const {
        return engine::PlayerPrefs::GetString(engine::Application::productName() + ".layoutsetup.default");
    }

    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    kx_LayoutCustomizer* customizer = nullptr;
    int builds = 0;
};

TEST_F(LayoutCustomizer, ASavedLayoutIsThereAgainWithItsOpacityAfterLeavingAndComingBack) {
    Enter();
    kx_ModifiableLayout* jump = Control("Jump");
    ASSERT_NE(jump, nullptr);
    const Vector2 designed = jump->ThisRectangle()->anchoredPosition();
    EXPECT_FALSE(kx_TouchHelper::Instance()->isCanvasEnabled()) << "no spawn yet";

    customizer->ActiveCustomizer();
    driver.Step();
    EXPECT_TRUE(customizer->IsOpen);
    EXPECT_TRUE(kx_TouchHelper::Instance()->isCanvasEnabled()) << "the controls show while customising";
    EXPECT_EQ(kx_GameInput::InputFocus, VantorInputFocus::Interface);
    engine::GameObject* mark = driver.Find("Jump [Mark]");
    ASSERT_NE(mark, nullptr);
    EXPECT_LT((driver.ScreenCenter(mark) - Centre(jump)).magnitude(), 1.0f) << "the mark frames its control";

    // A finger drags the mark; the control follows; its properties open.
    const Vector2 from = driver.ScreenCenter(mark);
    driver.DragTouch(from, from + Vector2{-300, 150}, 6);
    driver.Step();
    const Vector2 moved = jump->ThisRectangle()->anchoredPosition() - designed;
    EXPECT_LT(moved.x, -200);
    EXPECT_GT(moved.y, 100);
    auto* window = customizer->propertiesWindow.get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentControl(), jump);
    EXPECT_NE(driver.Find("Jump [Mark]/Selected"), nullptr);
    window->opacitySlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(jump->CanvasAlpha()->alpha, 0.4f);
    const Vector2 placed = jump->ThisRectangle()->anchoredPosition();

    ASSERT_TRUE(driver.Click("Apply Layout"));
    EXPECT_FALSE(customizer->IsOpen);
    EXPECT_EQ(kx_GameInput::InputFocus, VantorInputFocus::Player);
    EXPECT_EQ(driver.Find("Jump [Mark]"), nullptr);
    // rfind with start position 0 can only match at the beginning, so this is a starts-with check:
    // 0 means the text begins that way.
    EXPECT_EQ(Stored().rfind("{\"Layouts\":[{\"Key\":\"", 0), 0u) << Stored();
    EXPECT_NE(Stored().find("{\"Key\":\"Jump\",\"Data\":{\"AnchorPosition\":{\"x\":"), std::string::npos);
    EXPECT_NE(Stored().find("\"Opacity\":0.4"), std::string::npos);

    // The second load builds a new canvas, so what is seen from here on comes from the stored
    // text. The old jump pointer belongs to the previous scene and is fetched again.
    Enter();
    jump = Control("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->ThisRectangle()->anchoredPosition(), placed);
    EXPECT_FLOAT_EQ(jump->CanvasAlpha()->alpha, 0.4f);
    EXPECT_EQ(jump->originalRectData.AnchorPosition.x, designed.x) << "the designed placement is still known";
    EXPECT_EQ(builds, 2);
}

TEST_F(LayoutCustomizer, CancelKeepsTheSavedLayoutAndAResetGoesToTheDesignedOne) {
    Enter();
    kx_ModifiableLayout* reload = Control("Reload");
    const Vector2 designed = reload->ThisRectangle()->anchoredPosition();
    customizer->ActiveCustomizer();
    driver.Step();
    reload->LayoutMark()->Move({50, 0});
    customizer->ApplyModifications();
    const Vector2 saved = reload->ThisRectangle()->anchoredPosition();
    // Without this difference the checks below could not tell a return to the saved layout from a
    // return to the designed one.
    EXPECT_NE(saved, designed);

    customizer->ActiveCustomizer();
    driver.Step();
    reload->LayoutMark()->Selected();
    customizer->propertiesWindow->Move(2);  // up by the button step
    EXPECT_EQ(reload->ThisRectangle()->anchoredPosition(), (saved + Vector2{0, 2}));
    ASSERT_TRUE(driver.Click("Cancel Layout"));
    EXPECT_EQ(reload->ThisRectangle()->anchoredPosition(), saved) << "the saved layout, not the designed one";

    // The local player's death while open cancels as well.
    customizer->ActiveCustomizer();
    driver.Step();
    reload->LayoutMark()->Move({0, -80});
    kx_EventHandler::DispatchPlayerLocalDeathEvent();
    EXPECT_FALSE(customizer->IsOpen);
    EXPECT_EQ(reload->ThisRectangle()->anchoredPosition(), saved);

    // Reset all goes back to the designed placements; only saving stores that.
    customizer->ActiveCustomizer();
    driver.Step();
    ASSERT_TRUE(driver.Click("Reset Layout"));
    EXPECT_EQ(reload->ThisRectangle()->anchoredPosition(), designed);
    EXPECT_FLOAT_EQ(reload->CanvasAlpha()->alpha, 1);
}

TEST_F(LayoutCustomizer, TheSizeStaysWithinItsRangeAndScalesAboutTheCentre) {
    Enter();
    kx_ModifiableLayout* kit = Control("Kit");
    // A corner pivot: the centre must stay put anyway.
    kx_LayoutCustomizerUtility::SetRectanglePivot(kit->ThisRectangle(), {0, 0});
    // The designed data is taken again after the pivot change, so the sizes and the pivot checked
    // below start from the corner pivot.
    kit->originalRectData = LayoutRectData(kit->ThisRectangle());
    const Vector2 centre = Centre(kit);
    const Vector2 designed = kit->originalRectData.SizeDelta;
    customizer->ActiveCustomizer();
    driver.Step();
    kit->LayoutMark()->Selected();
    engine::ui::Slider* size = customizer->propertiesWindow->sizeSlider.get();
    EXPECT_FLOAT_EQ(size->minValue(), 0.5f);
    EXPECT_FLOAT_EQ(size->maxValue(), 1.7f);
    EXPECT_FLOAT_EQ(size->value(), 1);
    // The mark need not be as large as its control, so its growth is compared, not its size: a
    // factor of 1.5 must add half the designed size.
    const Vector2 markSize = kit->LayoutMark()->ThisRectangle()->sizeDelta();
    size->SetValue(1.5f);
    EXPECT_EQ(kit->ThisRectangle()->sizeDelta(), designed * 1.5f);
    EXPECT_LT((Centre(kit) - centre).magnitude(), 0.01f);
    EXPECT_EQ(kit->ThisRectangle()->pivot(), (Vector2{0, 0})) << "the pivot goes back";
    EXPECT_EQ(kit->LayoutMark()->ThisRectangle()->sizeDelta(), markSize + designed * 0.5f) << "the mark grows with it";
    // Out-of-range factors are clamped, not refused: 3 ends at 1.7 and 0.1 at 0.5, the same limits
    // the slider shows.
    kit->ModifySizeByFactor(3);
    EXPECT_FLOAT_EQ(kit->GetSizeFactor(), 1.7f);
    kit->ModifySizeByFactor(0.1f);
    EXPECT_FLOAT_EQ(kit->GetSizeFactor(), 0.5f);
    EXPECT_LT((Centre(kit) - centre).magnitude(), 0.01f);
}

TEST_F(LayoutCustomizer, ADuplicateKeyIsLoggedAndALateControlGetsItsPlacement) {
    Enter();
    // The parent is looked up each time: entering again builds a new one.
    auto make = [&](const char* name, Vector2 at) {
        engine::GameObject* go = engine::ui::CreateUIObject(name, driver.Find("On Foot"));
        RectTransform::Of(go)->SetSizeDelta({100, 100});
        RectTransform::Of(go)->SetAnchoredPosition(at);
        // Added last, with the rectangle already set, because the component records the designed
        // placement from it: the late control below still knows x = -500 after being moved to its
        // stored place. The object names differ, while the key "Extra" is shared by all of them.
        return go->AddComponent<kx_ModifiableLayout>("Extra");
    };
    make("Extra A", {0, 0});
    make("Extra B", {300, 0});
    customizer->ActiveCustomizer();
    driver.Step();
    customizer->ApplyModifications();
    EXPECT_TRUE(Logged("There is a layout with the same key."));
    int extras = 0;
    for (const auto& entry : customizer->LayoutData.Layouts) extras += entry.Key == "Extra";
    EXPECT_EQ(extras, 1);
    EXPECT_EQ(customizer->LayoutData.GetDataFor("Extra")->AnchorPosition.x, 0) << "the first one is kept";

    // A control enabled after the setup was loaded takes its stored placement.
    Enter();
    // Made at (-500, -100) after the load, it jumps to the (0, 0) that Extra A left in the store.
    kx_ModifiableLayout* late = make("Extra C", {-500, -100});
    EXPECT_EQ(late->ThisRectangle()->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(late->originalRectData.AnchorPosition.x, -500);
}

TEST_F(LayoutCustomizer, AStoredSetupThatDoesNotParseGivesTheDesignedOneAndStaysUntilTheNextSave) {
    const std::string key = engine::Application::productName() + ".layoutsetup.default";
    // Three ways to fail: no JSON at all, the right member with a number as its value, and an
    // array where an object is expected.
    for (const char* garbage : {"not json", "{\"Layouts\":7}", "[1,2]"}) {
        engine::PlayerPrefs::SetString(key, garbage);
        // Drops the log of the previous pass, so that each pass has to write the message itself.
        lines.clear();
        Enter();
        EXPECT_TRUE(Logged("cannot be read; the controls keep their designed placements")) << garbage;
        EXPECT_TRUE(customizer->LayoutData.Layouts.empty());
        // Loading must not overwrite the text it could not read; the save after the loop replaces
        // it.
        EXPECT_EQ(engine::PlayerPrefs::GetString(key), garbage);
    }
    customizer->ActiveCustomizer();
    driver.Step();
    customizer->ApplyModifications();
    EXPECT_TRUE(LayoutSetupData::LoadSetup("default").has_value());
}

TEST_F(LayoutCustomizer, ApplyInTheMainMenuReloadsIt) {
    Enter("MainMenu");
    EXPECT_EQ(builds, 1);
    customizer->ActiveCustomizer();
    driver.Step();
    customizer->ApplyModifications();
    driver.Step(2);
    EXPECT_EQ(builds, 2);
    // A cancel there reloads too; in a match nothing is loaded.
    Enter();
    // Enter() itself accounts for this third build, so the count must still be 3 after the cancel.
    EXPECT_EQ(builds, 3);
    customizer->ActiveCustomizer();
    driver.Step();
    customizer->Cancel();
    driver.Step(2);
    EXPECT_EQ(builds, 3);
}

TEST_F(LayoutCustomizer, TheMarkOutlineIsFourPixelSnappedBarsRebuiltOnResize) {
    engine::GameObject* canvasObject = engine::ui::CreateUIObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::GameObject* go = engine::ui::CreateUIObject("Frame", canvasObject);
    // Fractional sizes put the unrounded edges between pixels, so the whole-number checks below
    // would fail without snapping.
    RectTransform::Of(go)->SetSizeDelta({101.3f, 50.6f});
    auto* frame = go->AddComponent<kx_MarkUIFrame>();
    frame->offset = 2;
    driver.Step();
    const auto& mesh = frame->mesh();
    // Four bars with six vertices each, two triangles to a bar, make 24.
    ASSERT_EQ(mesh.size(), 24u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : mesh) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // An offset of 2 insets both sides: 101.3 - 4 = 97.3, and rounding the edges may shift the
    // result by up to a pixel.
    EXPECT_NEAR(maxX - minX, 101.3f - 4, 1.0f);
    EXPECT_NEAR(maxY - minY, 50.6f - 4, 1.0f);
    // The bottom bar is `width` thick.
    EXPECT_EQ(mesh[1].position.y - mesh[0].position.y, 3);
    RectTransform::Of(go)->SetSizeDelta({200, 80});
    // Read without a step in between, so the mesh must already match the new size when it is asked
    // for.
    const auto& bigger = frame->mesh();
    float width = 0;
    for (const auto& v : bigger) width = std::max(width, v.position.x);
    // width holds the rightmost x here: half of 200 is 100, less the offset of 2 gives 98.
    EXPECT_NEAR(width, 98, 1.0f);
}

}  // namespace
