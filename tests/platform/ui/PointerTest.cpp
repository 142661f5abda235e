/*
 * Plays mouse and touch input on a small UI scene and checks which object is hit, which handlers
 * run and in what order, and how a button's look follows. At turns canvas positions into pointer
 * positions; input or driver then feeds them in, and a frame step lets the event system act on
 * them. The expected values build on one another within a test, because click counters, hover and
 * selection carry over from one step to the next. Recorder is the probe for event order: it writes
 * down the name of each callback as it arrives.
 */
#include "UITestScene.h"

#include "platform/animation/Animator.h"
#include "platform/ui/EventTrigger.h"

namespace engine::ui::testing {
namespace {

TEST_F(UITest, ClickReachesTheTopmostButtonAndPassesThroughAGroupThatBlocksNothing) {
    Button* back = MakeButton(canvasObject, "Back", {0, 0});
    GameObject* overlay = CreateUIObject("Overlay", canvasObject);
    auto* ort = RectTransform::Of(overlay);
    // Stretched over the whole canvas with no size delta, the overlay shares the canvas centre, so
    // Front sits 50 to the right of Back. The point 0 lies on both buttons, -90 on Back alone. The
    // overlay has no graphic, so it is never the hit itself.
    ort->SetAnchors({0, 0}, {1, 1});
    ort->SetSizeDelta({0, 0});
    auto* group = overlay->AddComponent<CanvasGroup>();
    Button* front = MakeButton(overlay, "Front", {50, 0});  // later in the hierarchy: drawn on top
    int backClicks = 0, frontClicks = 0;
    back->onClick.AddListener([&] { ++backClicks; });
    front->onClick.AddListener([&] { ++frontClicks; });

    struct Step {
        const char* what;
        bool blocks, interactable;
        Vector2 point;
        // Running totals since the start of the test, not clicks per step, so the rows depend on
        // their order. The fourth row repeats 2 and 1 because its click reached neither button.
        int back, front;
        const char* hit;
    };
    const Step steps[] = {
        {"overlap: the front button is on top", true, true, At({0, 0}), 0, 1, "Front"},
        {"only the back button under the point", true, true, At({-90, 0}), 1, 1, "Back"},
        {"front group blocks nothing: the click goes behind", false, true, At({0, 0}), 2, 1, "Back"},
        {"front group blocks but is not interactable: nobody clicks", true, false, At({0, 0}), 2, 1, "Front"},
        {"back to normal", true, true, At({0, 0}), 2, 2, "Front"},
    };
    for (const auto& s : steps) {
        group->blocksRaycasts = s.blocks;
        // The two flags act at different stages. Without blocksRaycasts the hit falls through to
        // Back; without interactable Front is still hit and swallows the click, so Back does not
        // get it either.
        group->interactable = s.interactable;
        GameObject* hit = driver.HitAt(s.point);
        // Stops the test on a miss, since the next line dereferences the hit.
        ASSERT_NE(hit, nullptr) << s.what;
        EXPECT_EQ(hit->name(), s.hit) << s.what;
        driver.ClickAt(s.point);
        EXPECT_EQ(backClicks, s.back) << s.what;
        EXPECT_EQ(frontClicks, s.front) << s.what;
    }
    // A finger tap takes the same path as the mouse.
    driver.TapAt(At({0, 0}));
    // Two clicks from the steps above plus this tap.
    EXPECT_EQ(frontClicks, 3);
    // Sibling order is draw order: moved first, the overlay is drawn below.
    overlay->transform()->SetAsFirstSibling();
    EXPECT_EQ(driver.HitAt(At({0, 0}))->name(), "Back");
}

// Groups combine up the hierarchy until one that ignores its parents; turned-off
// groups take no part. A button follows a group's plain fields by the next frame.
TEST_F(UITest, CanvasGroupsCombineUpTheHierarchy) {
    GameObject* outer = CreateUIObject("Outer", canvasObject);
    GameObject* inner = CreateUIObject("Inner", outer);
    Button* button = MakeButton(inner, "Button", {0, 0});
    // The chain above the button is top, outer, inner. In the third case the inner group ignores
    // its parents, so the closed top and the outer's alpha of 0.5 do not count and the result is
    // open with alpha 1. In the fourth the same group is off, so both count again: not
    // interactable, no raycasts, alpha 0.5.
    auto* top = canvasObject->AddComponent<CanvasGroup>();
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* ig = inner->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        bool topInteractable;
        float outerAlpha;
        bool outerBlocks, innerInteractable, innerIgnores, innerOn;
        bool interactable, raycasts;
        float alpha;
    };
    const Case cases[] = {
        {"all open", true, 1, true, true, false, true, true, true, 1},
        {"the top closed, the outer half seen", false, 0.5f, true, true, false, true, false, true, 0.5f},
        {"the inner ignores its parents", false, 0.5f, false, true, true, true, true, true, 1},
        {"the inner turned off: its ignoring too", false, 0.5f, false, true, true, false, false, false, 0.5f},
        {"the inner closed, the outer lets hits through", true, 0.25f, false, false, false, true, false, false, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The groups are shared by all cases, so each case writes every field it varies; one left
        // out would keep the value of the case before.
        top->interactable = c.topInteractable;
        og->alpha = c.outerAlpha;
        og->blocksRaycasts = c.outerBlocks;
        ig->interactable = c.innerInteractable;
        ig->ignoreParentGroups = c.innerIgnores;
        ig->SetEnabled(c.innerOn);
        driver.Step();
        const GameObject* at = button->gameObject();
        EXPECT_EQ(CanvasGroup::AllowsInteraction(at), c.interactable);
        EXPECT_EQ(CanvasGroup::AllowsRaycasts(at), c.raycasts);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(at), c.alpha);
        // Compares two truth values, so it fails both when a closed button looks enabled and when
        // an open one looks disabled.
        EXPECT_EQ(button->currentSelectionState() == SelectionState::Disabled, !c.interactable);
    }
}

TEST_F(UITest, GraphicsThatAreNotRaycastTargetsAndLowerCanvasesDoNotBlock) {
    Button* b = MakeButton(canvasObject, "Play", {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    GameObject* glass = CreateUIObject("Glass", canvasObject);
    RectTransform::Of(glass)->SetSizeDelta({1000, 1000});
    auto* img = glass->AddComponent<Image>();
    // The glass is a later sibling and covers the button, so with this flag left on it would take
    // the click.
    img->raycastTarget = false;
    driver.Click("Play");
    EXPECT_EQ(clicks, 1);

    // A second canvas covering the screen: below the first it blocks nothing,
    // above it takes the click.
    GameObject* other = CreateUIObject("Popup Canvas");
    auto* c2 = other->AddComponent<Canvas>();
    other->AddComponent<GraphicRaycaster>();
    MakeButton(other, "Curtain", {0, 0}, {1920, 1080});
    c2->sortingOrder = -1;
    driver.Click("Play");
    EXPECT_EQ(clicks, 2);
    c2->sortingOrder = 5;
    // Click aims at the named button but still goes through the hit test, so the curtain takes
    // this one and the count stays at 2.
    driver.Click("Play");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(driver.HitAt(At({0, 0}))->name(), "Curtain");
}

// Records every pointer event it gets.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Sum of the deltas of every drag. Clearing events does not reset it, so it is compared only
    // after the first drag.
    Vector2 dragged;
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin drag"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        dragged += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end drag"); }
};

TEST_F(UITest, PointerEventsOfATapAndOfADragInOrder) {
    GameObject* pad = CreateUIObject("Pad", canvasObject);
    RectTransform::Of(pad)->SetSizeDelta({400, 400});
    pad->AddComponent<Image>();
    auto* rec = pad->AddComponent<Recorder>();

    driver.TapAt(At({0, 0}));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    // A drag past the threshold; drag deltas add up to the path. The pressed
    // object handles the drag itself, so the release still clicks it.
    rec->events.clear();
    // Both ends lie inside the pad, which reaches 200 to each side, so no exit comes midway. The
    // first of the four moves already passes the threshold and gives both the begin and a drag; no
    // movement is lost, and the deltas add up to 200.
    driver.DragTouch(At({-100, 0}), At({100, 0}), 4);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "begin drag", "drag", "drag", "drag", "drag",
                                                     "up", "click", "end drag", "exit"}));
    EXPECT_EQ(rec->dragged, (Vector2{200, 0}));

    // A move smaller than the drag threshold is no drag.
    rec->events.clear();
    driver.DragTouch(At({0, 0}), At({4, 0}), 1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    // When a parent takes the drag, the pressed child loses its click.
    GameObject* child = CreateUIObject("Key", pad);
    RectTransform::Of(child)->SetSizeDelta({100, 100});
    child->AddComponent<Image>();
    Button* key = child->AddComponent<Button>();
    int clicks = 0;
    key->onClick.AddListener([&] { ++clicks; });
    rec->events.clear();
    // The key reaches 50 to each side, so the finger is still on it at 30: the click is lost to
    // the drag, not to leaving the key.
    driver.DragTouch(At({0, 0}), At({30, 0}), 3);
    EXPECT_EQ(clicks, 0);
    // Enter and exit reach the pad as a parent of the key, but down and up stop at the button that
    // handles them, so they are missing here.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "begin drag", "drag", "drag", "drag", "end drag", "exit"}));
    driver.TapAt(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, EventTriggerCallsListenersAndTheMouseHovers) {
    GameObject* go = CreateUIObject("Fire", canvasObject);
    go->AddComponent<Image>();
    auto* trigger = go->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->Add(EventTriggerType::PointerDown, [&](BaseEventData&) { seen.push_back("down"); });
    trigger->Add(EventTriggerType::PointerUp, [&](BaseEventData&) { seen.push_back("up"); });
    trigger->Add(EventTriggerType::PointerEnter, [&](BaseEventData&) { seen.push_back("enter"); });
    trigger->Add(EventTriggerType::PointerExit, [&](BaseEventData&) { seen.push_back("exit"); });
    input.MoveMouseTo(At({0, 0}));
    // One frame per change: a press and release within the same frame would not test them as
    // separate events.
    driver.Step();
    input.PressMouseButton(0);
    driver.Step();
    input.ReleaseMouseButton(0);
    driver.Step();
    input.MoveMouseTo(At({500, 0}));
    driver.Step();
    // The listeners were added in another order, so this is the order of the events themselves.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UITest, ColourTintFollowsHoverPressAndDisable) {
    Button* b = MakeButton(canvasObject, "Tint", {0, 0});
    // With no fade the tint jumps to its target, so it can be compared right after each change.
    b->colors.fadeDuration = 0;
    Graphic* g = b->targetGraphic();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tintColor(), b->colors.normalColor);
    input.MoveMouseTo(At({0, 0}));
    driver.Step();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->tintColor(), b->colors.highlightedColor);
    input.PressMouseButton(0);
    driver.Step();
    EXPECT_EQ(g->tintColor(), b->colors.pressedColor);
    input.ReleaseMouseButton(0);
    driver.Step();
    // The mouse is still over the button, but the press selected it, and selected wins over
    // highlighted.
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
    b->SetInteractable(false);
    // No step in between: disabling changes the tint and drops the selection at once.
    EXPECT_EQ(g->tintColor(), b->colors.disabledColor);
    EXPECT_EQ(driver.selected(), nullptr);

    // With a fade duration the tint moves over frames.
    b->SetInteractable(true);
    b->colors.fadeDuration = 0.2f;
    input.MoveMouseTo(At({500, 0}));
    driver.Step();  // exit: the fade towards normal starts
    driver.Step();  // half way
    // The frame that starts the fade does not advance it. The next covers 0.1 of the 0.2 seconds,
    // hence the factor 0.5, and the third completes it.
    const Color half = Color::Lerp(b->colors.highlightedColor, b->colors.normalColor, 0.5f);
    EXPECT_NEAR(g->tintColor().r, half.r, 1e-4f);
    driver.Step();
    EXPECT_EQ(g->tintColor(), b->colors.normalColor);
}

TEST_F(UITest, AnimationTransitionSetsTheAnimatorsTriggers) {
    Button* b = MakeButton(canvasObject, "Animated", {0, 0});
    b->transition = Selectable::Transition::Animation;
    auto controller = std::make_shared<AnimatorController>("Button");
    // Selected is not declared, so the release at the end asks for a trigger the controller lacks.
    for (const char* t : {"Normal", "Highlighted", "Pressed"})
        controller->AddParameter(t, AnimatorControllerParameterType::Trigger);
    auto* animator = b->gameObject()->AddComponent<Animator>();
    animator->SetController(controller);
    LogCapture log;
    input.MoveMouseTo(At({0, 0}));
    driver.Step();
    EXPECT_EQ(b->lastAnimationTrigger(), "Highlighted");
    // The controller has no transitions to use up a trigger, so it stays set and can be read back
    // after the frame.
    EXPECT_TRUE(animator->GetBool("Highlighted"));
    EXPECT_FALSE(animator->GetBool("Normal"));
    input.PressMouseButton(0);
    driver.Step();
    EXPECT_TRUE(animator->GetBool("Pressed"));
    // For the same reason only the button can have cleared this one: it resets the earlier trigger
    // when it sets the next.
    EXPECT_FALSE(animator->GetBool("Highlighted"));
    input.ReleaseMouseButton(0);
    driver.Step();
    EXPECT_EQ(b->lastAnimationTrigger(), "Selected");  // not in the controller: nothing set, nothing logged
    EXPECT_EQ(log.Warnings(), 0);
}

}  // namespace
}  // namespace engine::ui::testing
