/*
 * Destroys widgets, or switches off the event system, from inside the very callbacks being
 * delivered, and checks that delivery copes with it. The tests build widgets on the scene's
 * canvas, drive them with simulated mouse, touch, keyboard or submit input, and watch them through
 * a Ref, which turns false once its object is destroyed. Further steps after the destruction let
 * the event system run on, so that a stale pointer to the lost object would have a chance to show.
 */
#include "UITestScene.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui::testing {
namespace {

// Counts every pointer event it gets; optionally destroys its object now on one of them.
class Fragile : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IPointerExitHandler {
public:
    enum class On { Nothing, Down, Up, Click, Exit };
    On destroyOn = On::Nothing;
    void OnPointerDown(PointerEventData&) override { Maybe(On::Down); }
    void OnPointerUp(PointerEventData&) override { Maybe(On::Up); }
    void OnPointerClick(PointerEventData&) override { Maybe(On::Click); }
    void OnPointerExit(PointerEventData&) override { Maybe(On::Exit); }

private:
    // Destroying the object also destroys this component, so no member may be touched after the
    // call. It is the last thing each handler does.
    void Maybe(On when) {
        if (when == destroyOn) DestroyImmediate(gameObject());
    }
};

TEST_F(UITest, WidgetsDestroyedNowByTheirOwnPointerEventsAreLeftAlone) {
    using On = Fragile::On;
    for (On when : {On::Down, On::Up, On::Click, On::Exit}) {
        for (bool touch : {false, true}) {
            GameObject* popup = CreateUIObject("Popup", canvasObject);
            RectTransform::Of(popup)->SetSizeDelta({400, 400});
            popup->AddComponent<Image>();
            popup->AddComponent<Fragile>()->destroyOn = when;
            // The raw popup pointer dangles once a handler has run; the Ref can still be asked.
            Ref<GameObject> alive(popup);
            // Lifting a finger also counts as leaving, so a tap must deliver the exit by itself. A
            // mouse stays over the popup after its button is released and has to be moved away.
            if (touch) {
                driver.TapAt(At({0, 0}));
            } else {
                driver.ClickAt(At({0, 0}));
                input.MoveMouseTo(At({900, 500}));  // away, for the exit
                driver.Step(2);
            }
            // The number printed is the position in On: 1 for Down up to 4 for Exit.
            EXPECT_FALSE(alive) << static_cast<int>(when) << (touch ? " touch" : " mouse");
            // If the event never came, the popup is removed here so that it does not cover the one
            // built next in the same place.
            if (alive) DestroyImmediate(alive.get());
            driver.Step();
        }
    }
}

TEST_F(UITest, AClickThatClosesThePopupOrDisablesInputNow) {
    // A close button that removes its popup at once, with the mouse still over it.
    GameObject* popup = CreateUIObject("Popup", canvasObject);
    RectTransform::Of(popup)->SetSizeDelta({600, 600});
    Button* close = MakeButton(popup, "Close", {0, 0});
    Ref<GameObject> alive(popup);
    // The popup is the button's parent, so this destroys the button and its onClick while that
    // event is still calling its listeners.
    close->onClick.AddListener([&] { DestroyImmediate(alive.get()); });
    driver.Click("Close");
    EXPECT_FALSE(alive);
    driver.Step(2);

    // A button that switches the event system off while it is being clicked.
    Button* start = MakeButton(canvasObject, "Start", {0, 0});
    int clicks = 0;
    start->onClick.AddListener([&] {
        ++clicks;
        events->SetEnabled(false);
    });
    driver.Click("Start");
    EXPECT_EQ(clicks, 1);
    driver.Step(2);
    // Needed before the tap: the first click left input off, and the second click could not arrive
    // otherwise.
    events->SetEnabled(true);
    driver.Step();
    driver.TapAt(At({0, 0}));  // a finger, the same way
    EXPECT_EQ(clicks, 2);
    // The tap ran the same listener, which switched the events off again.
    events->SetEnabled(true);

    // The same by submit from a gamepad, on a selected button that removes itself.
    Button* ok = MakeButton(canvasObject, "Ok", {0, 300});
    Ref<GameObject> okAlive(ok->gameObject());
    ok->onClick.AddListener([&] { DestroyImmediate(okAlive.get()); });
    // Submit goes to the selected object, with no pointer involved, so the button has to be
    // selected first.
    events->SetSelectedGameObject(ok->gameObject());
    driver.Submit();
    EXPECT_FALSE(okAlive);
}


// Each case puts two listeners on one event. The first destroys the field, and the second must
// still be called with the same text.
TEST_F(UITest, AChatFieldRemovedNowByItsOwnListeners) {
    struct Case {
        const char* what;
        int event;  // 0 value changed, 1 submit, 2 end edit
        const char* typed;
    };
    const Case cases[] = {
        {"the first character removes it", 0, "abc"},
        {"sending removes the chat box", 1, "hi"},
        {"the end of the edit removes it", 2, "hi"},
    };
    for (const Case& c : cases) {
        InputField* chat = MakeField(canvasObject, "Chat", {0, 0});
        Ref<GameObject> alive(chat->gameObject());
        std::vector<std::string> heard;
        // The text is read after the field is gone, so the string passed to listeners must not
        // live inside the destroyed field.
        auto kill = [&](const std::string& v) {
            DestroyImmediate(alive.get());
            heard.push_back(v);
        };
        auto after = [&](const std::string& v) { heard.push_back(v); };  // a later listener of the same event
        // The order of adding matters: the destroying listener goes first, so the later one runs
        // when the field no longer exists.
        if (c.event == 0) chat->onValueChanged.AddListener(kill), chat->onValueChanged.AddListener(after);
        if (c.event == 1) chat->onSubmit.AddListener(kill), chat->onSubmit.AddListener(after);
        if (c.event == 2) chat->onEndEdit.AddListener(kill), chat->onEndEdit.AddListener(after);
        // The last argument also submits the text, which the submit and end-of-edit cases depend
        // on.
        driver.Type("Chat", c.typed, true);
        EXPECT_FALSE(alive) << c.what;
        // Stops here on failure because both entries are indexed next. In the first case three
        // characters are typed but two entries are expected: "a" is heard by both listeners, and
        // "b" and "c" reach no one.
        ASSERT_EQ(heard.size(), 2u) << c.what;
        EXPECT_EQ(heard[0], heard[1]) << c.what;
        driver.Step();
    }
}

TEST_F(UITest, ADropdownRemovedNowByItsChangeListener) {
    GameObject* go = CreateUIObject("Language", canvasObject);
    RectTransform::Of(go)->SetSizeDelta({300, 40});
    RectTransform::Of(go)->SetAnchoredPosition({0, 200});
    go->AddComponent<Image>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->AddOptions(std::vector<Dropdown::OptionData>{{"ENGLISH", nullptr}, {"ESPANOL", nullptr}});
    Ref<GameObject> alive(go);
    int changes = 0;
    // The listener runs while the dropdown is still handling the choice, with its open list on
    // screen.
    dd->onValueChanged.AddListener([&](int) {
        ++changes;
        DestroyImmediate(alive.get());  // e.g. the settings panel rebuilt for the new language
    });
    driver.Click("Language");
    // Items are numbered from 0, so this is the second option. Picking the first, already selected
    // one would not be a change.
    driver.Click("Item 1: ESPANOL");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(alive);
    driver.Step(2);
    EXPECT_EQ(driver.Find("Dropdown List"), nullptr);  // its list went with it
}

}  // namespace
}  // namespace engine::ui::testing
