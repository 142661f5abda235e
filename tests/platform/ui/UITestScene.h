/*
 * Sets up a running client with one canvas at the start of every test, so that a test body only
 * adds widgets and drives them. The constructor builds the event system and the canvas and then
 * runs one step. The builders hang complete widgets under a given parent, and At turns canvas
 * positions into the screen points that the driver and the input service take.
 */
#pragma once
// A client with an event system and an overlay canvas of 1920 x 1080 pixels,
// and small builders for widgets.

#include <gtest/gtest.h>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIService.h"

namespace engine::ui::testing {

class UITest : public ::testing::Test {
protected:
    UITest() {
        // At adds 960 and 540, half of this size, so the two must change together.
        Screen::SetResolution(1920, 1080, true);
        GameObject* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        module = es->AddComponent<StandaloneInputModule>();
        canvasObject = CreateUIObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        // The scene goes through one step before a test adds its first widget.
        driver.Step();
    }

    // A button with an image and a label, centred at `pos` (pixels from the
    // canvas centre) on `parent`.
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size = {200, 100},
                       const std::string& label = "") {
        GameObject* go = CreateUIObject(name, parent);
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (!label.empty()) {
            GameObject* l = CreateUIObject("Label", go);
            auto* t = l->AddComponent<Text>();
            t->SetText(label);
            // The label leaves the pointer to the button's image; the same holds for both texts of
            // MakeField.
            t->raycastTarget = false;
        }
        return b;
    }

    InputField* MakeField(GameObject* parent, const std::string& name, Vector2 pos) {
        GameObject* go = CreateUIObject(name, parent);
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta({300, 60});
        rt->SetAnchoredPosition(pos);
        go->AddComponent<Image>();
        auto* field = go->AddComponent<InputField>();
        GameObject* label = CreateUIObject("Text", go);
        auto* text = label->AddComponent<Text>();
        text->raycastTarget = false;
        // The field has to be given its two texts explicitly: this one for the content and the
        // placeholder below for the hint.
        field->SetTextComponent(text);
        GameObject* hint = CreateUIObject("Placeholder", go);
        auto* ph = hint->AddComponent<Text>();
        ph->SetText("Enter text...");
        ph->raycastTarget = false;
        field->SetPlaceholder(ph);
        return field;
    }

    // Screen point of a canvas position (the canvas centre is the screen centre).
    static Vector2 At(Vector2 canvasPos) { return {960 + canvasPos.x, 540 + canvasPos.y}; }

    // Members are initialised in this order, before the constructor body: input and driver both
    // need a live engine, so it must stay first. Destruction runs in reverse, which lets the
    // driver go before the engine it was given.
    Engine engine{EngineOptions{1, "", false}};
    InputSystem& input = engine.GetService<InputSystem>();
    UITestDriver driver{engine, 0.1f};
    EventSystem* events = nullptr;
    StandaloneInputModule* module = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
