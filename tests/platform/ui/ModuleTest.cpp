#include "UITestScene.h"

#include "platform/render/Camera.h"
#include "platform/ui/PointerInputModule.h"

namespace engine::ui::testing {
namespace {

// A replacement module: a virtual pointer at a fixed place, pressed by a flag
// (as a gamepad pointer would be, driven by a stick and a button).
class VirtualPointerModule : public PointerInputModule {
public:
    Vector2 position;
    bool press = false, release = false;
    int processed = 0;
    void Process() override {
        ++processed;
        PointerEventData* data = GetPointerData(0, true);
        data->Reset();
        data->delta = position - data->position;
        data->position = position;
        RaycastPointer(*data);
        ProcessPress(*data, press, release, false);
        ProcessMove(*data);
        press = release = false;
    }
};

TEST_F(UITest, AReplacementInputModuleDrivesTheSameEvents) {
    Button* b = MakeButton(canvasObject, "Target", {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // Switch the standard module off and add the replacement on the event system's object.
    module->SetEnabled(false);
    auto* pointer = events->gameObject()->AddComponent<VirtualPointerModule>();
    driver.Step();
    EXPECT_EQ(events->currentInputModule(), pointer);
    // The mouse no longer clicks...
    driver.ClickAt(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    // ...the virtual pointer does.
    pointer->position = At({0, 0});
    pointer->press = true;
    driver.Step();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    pointer->release = true;
    driver.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(pointer->processed, 0);

    // Back to the standard module.
    pointer->SetEnabled(false);
    module->SetEnabled(true);
    driver.ClickAt(At({0, 0}));
    EXPECT_EQ(events->currentInputModule(), module);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UITest, WorldSpaceCanvasIsHitThroughItsCamera) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    // A panel 10 units in front of the camera, 2 x 1 units (200 x 100 at 0.01).
    GameObject* world = CreateUIObject("World Canvas");
    auto* wc = world->AddComponent<Canvas>();
    wc->renderMode = RenderMode::WorldSpace;
    world->AddComponent<GraphicRaycaster>();
    world->transform()->SetPosition({0, 0, 10});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform::Of(world)->SetSizeDelta({200, 100});
    Button* sign = MakeButton(world, "Sign", {0, 0}, {200, 100});
    int clicks = 0;
    sign->onClick.AddListener([&] { ++clicks; });
    canvasObject->SetActive(false);  // nothing of the overlay in the way

    const Vector2 center = driver.ScreenCenter(sign->gameObject());
    EXPECT_NEAR(center.x, 960, 0.5f);
    EXPECT_NEAR(center.y, 540, 0.5f);
    driver.Click("Sign");
    EXPECT_EQ(clicks, 1);
    driver.ClickAt({100, 100});  // far off the panel
    EXPECT_EQ(clicks, 1);
    // Turned away from the camera, the panel is not hit.
    world->transform()->SetEulerAngles({0, 180, 0});
    driver.Click("Sign");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::testing
