// The on-screen controls through the event system: which finger steers the
// look, claimed fingers, the hub's events and its life with the match, the
// button layers and the movement sticks.

#include "support/PlayerTestSupport.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/app/Display.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/input/KorvaneJoystick.h"
#include "player/input/kx_Joystick.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchBloquer.h"
#include "player/input/kx_TouchHelper.h"
#include "player/input/kx_TouchPad.h"

using namespace Vantor;
using namespace Vantor::Mobile;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// Sends fake fingers through the event system and checks who gets them. A finger that goes down on
// a control is claimed: its id stays in the helper's ActiveIgnoreTouches until it lifts or the
// controls are hidden. Among the others the helper picks one into m_Touch, and the look pad turns
// that finger's movement in a frame into Horizontal and Vertical. The controls' canvas is off at
// first, so a test that touches something calls EnableControlCanvas() before it. The events and
// m_Touch are static, so subscribers add themselves with an owner whose destruction removes them.
class TouchControls : public playertest::ClientTest {
protected:
    TouchControls() {
        engine::Screen::SetResolution(1920, 1080, true);
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
        canvasObject = engine::ui::CreateUIObject("Controls");
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        canvasObject->AddComponent<engine::ui::GraphicRaycaster>();
        helper = engine::ui::CreateUIObject("Touch Helper", canvasObject)->AddComponent<kx_TouchHelper>();
        pad = engine::GameObject::Create("Look Pad")->AddComponent<kx_TouchPad>();
        fire = Control("Fire", {700, -300}, {160, 160});
        fire->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { helper->OnFireClicked(); });
        driver.Step();
    }

    // A claimed control centred at `pos` (pixels from the screen centre).
    RectTransform* Control(const std::string& name, Vector2 pos, Vector2 size) {
        engine::GameObject* go = engine::ui::CreateUIObject(name, canvasObject);
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        // The image gives the raycaster something to hit; without it the finger would pass through
        // and kx_TouchBloquer would not claim it.
        go->AddComponent<engine::ui::Image>();
        go->AddComponent<kx_TouchBloquer>();
        return rt;
    }
    // Turns an offset from the screen centre into screen pixels for the 1920 by 1080 set above:
    // {700, -300} becomes {1660, 240}, the middle of the Fire button.
    static Vector2 At(Vector2 p) { return {960 + p.x, 540 + p.y}; }
    Vector2 Look() const { return {pad->Horizontal, pad->Vertical}; }

    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    kx_TouchHelper* helper = nullptr;
    kx_TouchPad* pad = nullptr;
    RectTransform* fire = nullptr;
};

TEST_F(TouchControls, TheLookFollowsTheFirstFreeFingerAndTheSecondTakesOverAfterItLifts) {
    helper->EnableControlCanvas();
    input.BeginTouch(1, At({-400, 0}));
    input.BeginTouch(2, At({400, 0}));
    driver.Step();
    EXPECT_EQ(kx_TouchHelper::m_Touch, 1);
    EXPECT_EQ(Look(), (Vector2{0, 0})) << "a finger that just began has not moved";

    input.MoveTouch(1, At({-390, 5}));
    // The second finger moves by (-100, 40) in the same frame; none of that may reach the look,
    // which gives (10, 5) from finger 1 alone.
    input.MoveTouch(2, At({300, 40}));
    driver.Step();
    EXPECT_EQ(Look(), (Vector2{10, 5}));
    driver.Step();
    EXPECT_EQ(Look(), (Vector2{0, 0})) << "a stationary followed finger gives no delta";

    input.EndTouch(1);
    input.MoveTouch(2, At({280, 40}));
    driver.Step();
    EXPECT_EQ(kx_TouchHelper::m_Touch, 1) << "the lifting frame still belongs to the first finger";
    EXPECT_EQ(Look(), (Vector2{0, 0}));
    // The delta is counted from the previous frame, not from where the finger went down: 270 - 280
    // = -10 and 43 - 40 = 3. The move of the lifting frame is lost, so the view does not jump at
    // the change.
    input.MoveTouch(2, At({270, 43}));
    driver.Step();
    EXPECT_EQ(kx_TouchHelper::m_Touch, 2);
    EXPECT_EQ(Look(), (Vector2{-10, 3}));

    input.EndTouch(2);
    // Two steps, because the frame in which a finger lifts still belongs to it; the second one
    // finds no finger and sets -1.
    driver.Step(2);
    EXPECT_EQ(kx_TouchHelper::m_Touch, -1);
    EXPECT_EQ(Look(), (Vector2{0, 0})) << "no finger: the last values stay, and the last was zero";
}

TEST_F(TouchControls, AFingerThatWentDownOnAControlNeverLooksEvenOffIt) {
    helper->EnableControlCanvas();
    int shots = 0;
    kx_TouchHelper::OnFireClick.Add(helper, [&] { ++shots; });
    input.BeginTouch(4, At({700, -300}));
    driver.Step();
    ASSERT_EQ(helper->ActiveIgnoreTouches, std::vector<int>{4});
    // The Fire button spans 620 to 780 across and -380 to -220 up, so these points with y = 0 all
    // lie off it. The claim holds by where the finger went down, not by where it is now.
    for (float x : {600.0f, 400.0f, 0.0f, -300.0f}) {
        input.MoveTouch(4, At({x, 0}));
        driver.Step();
        EXPECT_EQ(kx_TouchHelper::m_Touch, -1);
        EXPECT_EQ(Look(), (Vector2{0, 0}));
    }
    input.EndTouch(4);
    driver.Step();
    EXPECT_TRUE(helper->ActiveIgnoreTouches.empty()) << "its pointer-up let it go";
    EXPECT_EQ(shots, 0) << "released off the button: no click";
    EXPECT_FALSE(Logged("active touches to ignore"));

    // A tap on the button fires and leaves nothing claimed.
    input.BeginTouch(5, At({700, -300}));
    driver.Step();
    input.EndTouch(5);
    driver.Step();
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(helper->ActiveIgnoreTouches.empty());
}

TEST_F(TouchControls, HidingTheControlsOrLosingAPointerUpNeverBarsAFingerFromLooking) {
    helper->EnableControlCanvas();
    input.BeginTouch(7, At({700, -300}));
    driver.Step();
    ASSERT_EQ(helper->ActiveIgnoreTouches.size(), 1u);
    // Pausing hides the canvas while the finger is still on the button. The claim is dropped right
    // here, since a hidden control may not hear the pointer-up that would release it.
    kx_EventHandler::DispatchGamePauseEvent(true);
    EXPECT_FALSE(helper->isCanvasEnabled());
    EXPECT_TRUE(helper->ActiveIgnoreTouches.empty());
    input.EndTouch(7);
    driver.Step(2);
    kx_EventHandler::DispatchGamePauseEvent(false);

    // An id left behind by a control that never heard its finger lift.
    helper->ActiveIgnoreTouches = {3};
    // A frame with no finger down clears the leftover id. Without that, the new finger with the
    // reused id 3 would be taken as claimed and never steer.
    driver.Step();
    input.BeginTouch(3, At({-200, 0}));
    driver.Step();
    input.MoveTouch(3, At({-190, 0}));
    driver.Step();
    EXPECT_EQ(kx_TouchHelper::m_Touch, 3);
    EXPECT_EQ(Look(), (Vector2{10, 0}));
}

// Listens to every button event and counts the calls.
class Listener : public engine::Behaviour {
public:
    void OnEnable() override {
        // Each handler stores the address of its own event, so a test can tell which event was
        // raised and not only that one was.
        for (auto* e : {&kx_TouchHelper::OnFireClick, &kx_TouchHelper::OnReload, &kx_TouchHelper::OnCrouch,
                        &kx_TouchHelper::OnProne, &kx_TouchHelper::OnJump, &kx_TouchHelper::OnKit,
                        &kx_TouchHelper::OnPause, &kx_TouchHelper::OnGrenade, &kx_TouchHelper::OnMelee,
                        &kx_TouchHelper::OnInspection, &kx_TouchHelper::OnMapPoint, &kx_TouchHelper::OnSprintLock})
            e->Add(this, [this, e] { events.push_back(e); });
        kx_TouchHelper::onMobileButton.Add(this, [this](FPSMobileButton b) { codes.push_back(b); });
        kx_TouchHelper::OnVehicleDirection.Add(this, [this](Vector2 v) { directions.push_back(v); });
        kx_TouchHelper::JetPackController.Add(this, [this](bool b) { flags.push_back(b); });
        // Two events share the flags list, so only the order of the entries tells the jetpack from
        // the microphone.
        kx_TouchHelper::OnTransmit.Add(this, [this](bool b) { flags.push_back(b); });
    }
    std::vector<kx_TouchHelper::ButtonEvent*> events;
    std::vector<FPSMobileButton> codes;
    std::vector<Vector2> directions;
    std::vector<bool> flags;
};

TEST_F(TouchControls, EachHandlerRaisesItsEventAndCodeAndAGoneSubscriberIsNeverCalled) {
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    using H = kx_TouchHelper;
    struct Case {
        void (H::*handler)();
        H::ButtonEvent* event;
        int code;  // -1: none
    };
    const Case cases[] = {
        {&H::OnFireClicked, &H::OnFireClick, 1},      {&H::OnReloadClicked, &H::OnReload, 4},
        {&H::OnCrouchClicked, &H::OnCrouch, 7},       {&H::OnProneClicked, &H::OnProne, 8},
        {&H::OnJumpClicked, &H::OnJump, 6},           {&H::OnKitClicked, &H::OnKit, 9},
        {&H::OnPauseClick, &H::OnPause, 10},          {&H::OnQuickGrenade, &H::OnGrenade, -1},
        {&H::OnQuickMelee, &H::OnMelee, -1},          {&H::OnInspectionClick, &H::OnInspection, -1},
        {&H::OnMapPointClicked, &H::OnMapPoint, -1},  {&H::OnSprintLockClick, &H::OnSprintLock, -1},
    };
    for (const auto& c : cases) {
        listener->events.clear();
        listener->codes.clear();
        (helper->*c.handler)();
        ASSERT_EQ(listener->events.size(), 1u);
        EXPECT_EQ(listener->events[0], c.event);
        if (c.code < 0) EXPECT_TRUE(listener->codes.empty());
        else EXPECT_EQ(listener->codes, std::vector<FPSMobileButton>{static_cast<FPSMobileButton>(c.code)});
    }
    // Depends on the table: its last row called OnSprintLockClick() once, which switched the lock
    // on.
    EXPECT_TRUE(helper->isSprinLock);
    helper->OnVehicleHorizontal(1);
    helper->OnVehicleVertical(-0.5f);
    // Each call changes one part and sends the whole vector, so the 1 from the first call is still
    // there in the second: {1, 0}, then {1, -0.5}.
    EXPECT_EQ(listener->directions, (std::vector<Vector2>{{1, 0}, {1, -0.5f}}));
    helper->OnJetPackPress(true);
    helper->EnableMicro(false);
    EXPECT_EQ(listener->flags, (std::vector<bool>{true, false}));
    listener->codes.clear();
    helper->SetAim();
    helper->OnChat();
    EXPECT_TRUE(helper->isAim);
    EXPECT_EQ(listener->codes, (std::vector<FPSMobileButton>{FPSMobileButton::Aim, FPSMobileButton::Chat}));

    // Destroyed at once and not at the end of the frame, so that the very next call already runs
    // without the listener.
    engine::DestroyImmediate(listener->gameObject());
    helper->OnFireClicked();  // would write into the freed listener
    EXPECT_FALSE(kx_TouchHelper::OnFireClick.HasListeners());
}

TEST_F(TouchControls, TheHubFollowsSpawnDeathPauseAndRoundEnd) {
    auto* layers = engine::GameObject::Create("Layers")->AddComponent<kx_MobileButtonLayers>();
    engine::GameObject* onFoot = engine::GameObject::Create("On Foot");
    engine::GameObject* vehicle = engine::GameObject::Create("Vehicle");
    layers->buttonGroups = {onFoot, vehicle};
    layers->jetpackIcon = engine::GameObject::Create("Jetpack Icon");
    layers->sprintLockButton = Control("Sprint Lock", {0, 300}, {80, 80})->gameObject();
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();

    EXPECT_FALSE(helper->isCanvasEnabled()) << "off until the local player spawns";
    // Aim and the vehicle group are switched on beforehand, so the spawn has something to reset;
    // otherwise the checks would pass on the initial state.
    helper->isAim = true;
    layers->SetActiveButtonGroup(1);
    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    EXPECT_TRUE(helper->isCanvasEnabled());
    EXPECT_FALSE(helper->isAim);
    EXPECT_TRUE(onFoot->activeSelf());
    EXPECT_FALSE(vehicle->activeSelf());

    // Pause during a drive stops the vehicle before the next direction.
    helper->OnVehicleVertical(1);
    // Drops the direction just sent, so the list holds only what the pause raises: one zero vector
    // that stops the drive.
    listener->directions.clear();
    kx_EventHandler::DispatchGamePauseEvent(true);
    EXPECT_FALSE(helper->isCanvasEnabled());
    EXPECT_EQ(helper->VehicleInput, (Vector2{0, 0}));
    EXPECT_EQ(listener->directions, std::vector<Vector2>{(Vector2{0, 0})});
    kx_EventHandler::DispatchGamePauseEvent(false);
    EXPECT_TRUE(helper->isCanvasEnabled());

    helper->OnSprintLockClick();
    EXPECT_EQ(layers->sprintLockButton->GetComponent<engine::ui::Image>()->color(),
              (engine::Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
    helper->OnVehicleHorizontal(-1);
    // The sprint lock is on and the vehicle input has -1 across at this point. The lists are
    // emptied so that they show what the death itself raises: one OnSprintLock and one zero
    // direction.
    listener->events.clear();
    listener->directions.clear();
    kx_EventHandler::DispatchPlayerLocalDeathEvent();
    EXPECT_FALSE(layers->jetpackIcon->activeSelf());
    EXPECT_FALSE(helper->isSprinLock);
    EXPECT_EQ(listener->events, std::vector<kx_TouchHelper::ButtonEvent*>{&kx_TouchHelper::OnSprintLock});
    EXPECT_EQ(listener->directions, std::vector<Vector2>{(Vector2{0, 0})});
    EXPECT_EQ(layers->sprintLockButton->GetComponent<engine::ui::Image>()->color(), engine::Color::white());

    kx_EventHandler::DispatchRoundEndEvent();
    EXPECT_FALSE(helper->isCanvasEnabled());
    EXPECT_TRUE(Logged("OnRoundEnd"));
}

TEST_F(TouchControls, ButtonLayersSwitchExactlyTheGroupsAsked) {
    auto* layers = engine::GameObject::Create("Layers")->AddComponent<kx_MobileButtonLayers>();
    auto make = [](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    };
    layers->movementJoystick = make("Joystick");
    layers->chatButton = make("Chat");
    layers->voiceButton = make("Voice");
    layers->weaponButtons = {make("Fire"), {}};
    engine::GameObject* group0 = make("Group 0");
    engine::GameObject* group1 = make("Group 1");
    layers->buttonGroups = {group0, group1};

    kx_MobileButtonLayers::ShowLayers(MobileButtonsLayers::All);
    EXPECT_FALSE(layers->movementJoystick->activeSelf());
    // 18 is 2 + 16, two flags in one value. The joystick and the chat button answer to it, the
    // voice and weapon buttons do not.
    kx_MobileButtonLayers::ShowLayers(static_cast<MobileButtonsLayers>(18));
    EXPECT_TRUE(layers->movementJoystick->activeSelf());
    EXPECT_TRUE(layers->chatButton->activeSelf());
    EXPECT_FALSE(layers->voiceButton->activeSelf());
    EXPECT_FALSE(layers->weaponButtons[0]->activeSelf());
    kx_MobileButtonLayers::ShowLayers(MobileButtonsLayers::WeaponButtons);
    EXPECT_TRUE(layers->weaponButtons[0]->activeSelf()) << "an empty entry is skipped";

    layers->SetActiveButtonGroup(1);
    EXPECT_FALSE(group0->activeSelf());
    EXPECT_TRUE(group1->activeSelf());
    // Valid indices are 0 and 1. An index past the end is logged and leaves group 1 showing,
    // instead of switching both groups off.
    layers->SetActiveButtonGroup(2);
    EXPECT_TRUE(group1->activeSelf()) << "an unknown group changes nothing";
    EXPECT_TRUE(Logged("There is no button group 2"));
    layers->SetActiveButtonGroup(0);
    EXPECT_TRUE(group0->activeSelf());
    EXPECT_FALSE(group1->activeSelf());
}

TEST_F(TouchControls, TheFloatingStickCentresUnderTheFingerAndStaysWithinItsRadius) {
    helper->EnableControlCanvas();
    engine::GameObject* area = engine::ui::CreateUIObject("Move Area", canvasObject);
    RectTransform::Of(area)->SetSizeDelta({800, 800});
    RectTransform::Of(area)->SetAnchoredPosition({-500, -100});
    area->AddComponent<engine::ui::Image>();
    area->AddComponent<kx_TouchBloquer>();
    auto* stick = area->AddComponent<KorvaneJoystick>();
    engine::GameObject* bg = engine::ui::CreateUIObject("Background", area);
    RectTransform::Of(bg)->SetSizeDelta({200, 200});
    engine::GameObject* handle = engine::ui::CreateUIObject("Handle", bg);
    stick->SetBackground(RectTransform::Of(bg));
    stick->SetHandle(RectTransform::Of(handle));
    stick->SetDeadZone(0.1f);
    driver.Step();
    EXPECT_FALSE(bg->activeSelf()) << "an invisible stick";

    struct Case {
        Vector2 offset;  // from where the finger went down
        float h, v;
    };
    // The radius is half the background's width, 100, so 50 pixels give 0.5. {300, 400} is 500
    // long and is cut to length 1, which keeps its direction: 0.6 and 0.8. {5, 5} is about 7 long,
    // or 0.07, which is inside the dead zone of 0.1 and gives zero.
    const Case cases[] = {{{50, 0}, 0.5f, 0}, {{0, -100}, 0, -1}, {{300, 400}, 0.6f, 0.8f}, {{5, 5}, 0, 0}};
    const Vector2 down = At({-600, -50});
    input.BeginTouch(9, down);
    driver.Step();
    // The finger at (-600, -50) is measured from the area's centre at (-500, -100), which gives
    // (-100, 50).
    EXPECT_EQ(RectTransform::Of(bg)->anchoredPosition(), (Vector2{-100, 50}));
    for (const auto& c : cases) {
        input.MoveTouch(9, down + c.offset);
        driver.Step(2);
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-4f);
    }
    stick->axisOptions = engine::ui::AxisOptions::Horizontal;
    input.MoveTouch(9, down + (Vector2{-60, 90}));
    driver.Step(2);
    // The vertical part is dropped before the length is limited. {-60, 90} is about 108 long, so
    // limiting it first would give about -0.55 in place of -0.6.
    EXPECT_NEAR(stick->Horizontal(), -0.6f, 1e-4f);
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_TRUE(helper->ActiveIgnoreTouches == std::vector<int>{9}) << "the stick's finger never looks";
    input.EndTouch(9);
    driver.Step();
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
    EXPECT_EQ(RectTransform::Of(handle)->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(TouchControls, TheKitStickTakesOneFingerAndNeedsItsStick) {
    helper->EnableControlCanvas();
    engine::GameObject* bgObject = engine::ui::CreateUIObject("Kit Stick", canvasObject);
    auto* bg = RectTransform::Of(bgObject);
    bg->SetSizeDelta({200, 200});
    // With the pivot in the lower left corner, the position is that of the corner, and the centre
    // lies 100 pixels right and up of it. The stick must measure from the centre, not from the
    // pivot.
    bg->SetPivot({0, 0});
    bg->SetAnchoredPosition({-300, -300});
    bgObject->AddComponent<engine::ui::Image>();
    auto* stick = bgObject->AddComponent<kx_Joystick>();
    engine::GameObject* knob = engine::ui::CreateUIObject("Knob", bgObject);
    // The knob takes no hits, so a press over it lands on the background that carries the stick.
    knob->AddComponent<engine::ui::Image>()->raycastTarget = false;
    stick->StickRect = RectTransform::Of(knob);
    std::vector<FPSMobileButton> codes;
    kx_TouchHelper::onMobileButton.Add(helper, [&](FPSMobileButton b) { codes.push_back(b); });
    driver.Step();

    const Vector2 corner = At({-300, -300});
    input.BeginTouch(1, corner + (Vector2{150, 100}));
    driver.Step();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    EXPECT_EQ(codes, std::vector<FPSMobileButton>{FPSMobileButton::MovementJoystick});
    EXPECT_EQ(stick->GetTouchID(), 0);
    input.BeginTouch(2, corner + (Vector2{10, 10}));  // a second finger does not take it
    input.MoveTouch(1, corner + (Vector2{200, 200}));
    driver.Step();
    // Finger 1 is now (100, 100) off the centre, about 1.41 radii, and is limited to length 1.
    // That makes each part 0.7071, so the knob sits 70.71 pixels out on each axis.
    EXPECT_NEAR(stick->InputVector().magnitude(), 1, 1e-4f);
    EXPECT_NEAR(stick->StickRect->anchoredPosition().x, 0.7071f * 200 * 0.5f, 0.01f);
    input.EndTouch(1);
    driver.Step();
    // Finger 2 is still down, yet the stick goes to rest: a finger that was refused at the start
    // does not inherit it.
    EXPECT_EQ(stick->InputVector(), engine::Vector3::zero());
    EXPECT_EQ(stick->GetTouchID(), -1);

    // Without a stick it reports and turns itself off.
    auto* broken = engine::ui::CreateUIObject("Broken", canvasObject)->AddComponent<kx_Joystick>();
    driver.Step();
    EXPECT_FALSE(broken->enabled());
    EXPECT_TRUE(Logged("Please add the stick for joystick work!."));
}

}  // namespace
