/*
 * Builds the controls page as a tree of UI objects and wires its widgets to the input and settings
 * components that do the work. BuildControlsPage makes the page component first, then the device
 * selector, the list panel, the two buttons and the confirmation window, and hands the page those
 * it needs through its fields. Binding rows are not built there: the page gets a template name,
 * and RegisterInputTemplates ties that name to BuildRow. Handlers hold Ref handles and test them
 * before calling, so a click after the target is gone does nothing.
 */
#include "content/settings/ControlsPage.h"

#include <string>

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_GamePadPointerModule.h"
#include "player/input/kx_InputBindingUI.h"
#include "match/hud/settings/kx_InputDeviceSwitcher.h"
#include "player/input/kx_InputUI.h"

namespace content::settings {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::ui::RectTransform;
namespace IM = Vantor::InputManager;

namespace {

// Anchors and pivot stay as CreateUIObject left them; this sets just size and offset. The object
// is returned so that calls can be nested around its creation.
GameObject* Place(GameObject* go, Vector2 pos, Vector2 size) {
    auto* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

engine::ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size) {
    auto* label = Place(engine::ui::CreateUIObject(name, parent), pos, size)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    // Labels lie on top of buttons, so they must not catch the pointer in the button's place.
    label->raycastTarget = false;
    label->fontSize = 20;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return label;
}

// The caption is a child of the same size as the button. BuildRow relies on that child: it looks
// up the Text below the button to show the bound key.
engine::ui::Button* Button(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                           Vector2 size) {
    GameObject* go = Place(engine::ui::CreateUIObject(name, parent), pos, size);
    go->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.2f, 0.2f, 0.9f});
    auto* button = go->AddComponent<engine::ui::Button>();
    Label(go, "Label", text, {0, 0}, size);
    return button;
}

// Lays out one row 900 wide. With centred pivots the action name covers -450 to -150, the primary
// slot -60 to 180 and the alternative slot 200 to 440, so nothing overlaps. A wider slot needs new
// offsets as well.
void BuildRow(GameObject& root) {
    Place(&root, {0, 0}, {900, 36});
    auto* row = root.AddComponent<IM::kx_InputBindingUI>();
    row->KeyNameText = Label(&root, "Action", "", {-300, 0}, {300, 36});
    Ref<IM::kx_InputBindingUI> ref(row);
    // The flag is captured by value in the click handler, so each slot passes its own side to
    // OnEdit.
    for (bool primary : {true, false}) {
        auto* slot = Button(&root, primary ? "Primary" : "Alternative", "", {primary ? 60.0f : 320.0f, 0}, {240, 34});
        // Made after the slot's caption, the overlay is a later sibling and is drawn over it; the
        // colour is translucent, so the caption still shows through.
        GameObject* overlay = engine::ui::CreateUIObject("Waiting", slot->gameObject());
        Place(overlay, {0, 0}, {240, 34});
        overlay->AddComponent<engine::ui::Image>()->SetColor({1, 0.8f, 0, 0.6f});
        overlay->GetComponent<engine::ui::Image>()->raycastTarget = false;
        // Starts hidden. The row component receives the pointer below, and the overlay holds no
        // Text, so the search for the slot's caption cannot pick up the wrong one.
        overlay->SetActive(false);
        (primary ? row->PrimaryKeyText : row->AltKeyText) = slot->GetComponentInChildren<engine::ui::Text>(true);
        (primary ? row->PrimaryOverlay : row->AltOverlay) = overlay;
        slot->onClick.AddListener([ref, primary] {
            if (ref) ref->OnEdit(primary);
        });
    }
}

// The window component knows no widgets: it gets its message text through the setLabels function,
// and the two buttons call Accept and Cancel on it.
Vantor::Runtime::UI::kx_ConfirmationWindow* Confirmation(GameObject* parent) {
    GameObject* go = Place(engine::ui::CreateUIObject("Confirmation", parent), {0, 0}, {800, 300});
    go->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.95f});
    auto* window = go->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    engine::ui::Text* text = Label(go, "Message", "", {0, 60}, {760, 120});
    Ref<engine::ui::Text> textRef(text);
    window->setLabels = [textRef](const std::string& description) {
        if (textRef) textRef->SetText(description);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> ref(window);
    Button(go, "Yes", "Yes", {-150, -90}, {200, 60})->onClick.AddListener([ref] {
        if (ref) ref->Accept();
    });
    Button(go, "No", "No", {150, -90}, {200, 60})->onClick.AddListener([ref] {
        if (ref) ref->Cancel();
    });
    // Hidden once everything is wired, so the page opens without the question on top.
    go->SetActive(false);
    return window;
}

}  // namespace

void BuildControlsPage(GameObject* window, bool autoHideOnMobile) {
    // The page refers to the row template by name, so it has to be registered by now. Testing this
    // one name is enough, because RegisterInputTemplates registers its templates together, and a
    // second page does not register them again.
    if (!engine::Templates::Has(kKeyBindingRow)) RegisterInputTemplates();
    GameObject* pageObject = Place(engine::ui::CreateUIObject("Bindings", window), {0, 0}, {1000, 800});
    auto* page = pageObject->AddComponent<IM::kx_InputUI>(autoHideOnMobile);
    // Without a page component there is nothing to wire, so the selector, list and buttons are not
    // made.
    if (!page) return;
    page->KeyBindingTemplate = kKeyBindingRow;

    // The device selector: keyboard or gamepad preset, kept as "Input Device".
    GameObject* device = Place(engine::ui::CreateUIObject("Input Device", pageObject), {0, 330}, {900, 52});
    Label(device, "Name", "Input Device", {-280, 0}, {320, 50});
    auto* selector = device->AddComponent<Vantor::Runtime::Settings::kx_SingleSettingsBinding>();
    selector->SettingKeyName = "Input Device";
    selector->optionsNames = {"Keyboard", "Gamepad"};
    selector->autoUpperCase = true;
    selector->optionTextTMP = Label(device, "Value", "", {150, 0}, {240, 50});
    Ref<Vantor::Runtime::Settings::kx_SingleSettingsBinding> selectorRef(selector);
    // The arrows touch the value's edges: the value is centred at 150 and 240 wide, so it covers
    // 30 to 270, while "Previous" ends at 30 and "Next" begins at 270.
    Button(device, "Previous", "<", {0, 0}, {60, 50})->onClick.AddListener([selectorRef] {
        if (selectorRef) selectorRef->ChangeOption(false);
    });
    Button(device, "Next", ">", {300, 0}, {60, 50})->onClick.AddListener([selectorRef] {
        if (selectorRef) selectorRef->ChangeOption(true);
    });
    Ref<IM::kx_InputUI> pageRef(page);
    // The selector does not know the page; a change of device reaches it through this event alone.
    selector->onChange.AddListener([pageRef](int id) {
        if (pageRef) pageRef->ChangeInputDevice(id);
    });
    device->AddComponent<IM::kx_InputDeviceSwitcher>()->selector = selector;

    // The top edge is at -90 + 390 = 300, just under the selector, whose lower edge is at 330 - 26
    // = 304.
    GameObject* list = Place(engine::ui::CreateUIObject("List", pageObject), {0, -90}, {900, 780});
    auto* layout = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 2;
    // The layout only positions the rows, and they keep the 900 by 36 set in BuildRow. Twenty rows
    // take 20 x 36 + 19 x 2 = 758 of the 780 units.
    layout->childControlHeight = false;
    layout->childControlWidth = false;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    page->ListPanel = list;

    // The page keeps the buttons as objects, not as Button components, hence the GetComponent
    // calls when the listeners are added.
    page->ApplyButton = Button(pageObject, "Apply Bindings", "Apply", {300, 390}, {200, 50})->gameObject();
    page->RevertButton = Button(pageObject, "Revert Bindings", "Revert", {-300, 390}, {200, 50})->gameObject();
    page->ApplyButton->GetComponent<engine::ui::Button>()->onClick.AddListener([pageRef] {
        if (pageRef) pageRef->ApplyChanges();
    });
    page->RevertButton->GetComponent<engine::ui::Button>()->onClick.AddListener([pageRef] {
        if (pageRef) pageRef->RevertChanges();
    });
    // Made last, so it is the last sibling and covers the rest of the page when shown.
    page->confirmationWindow = Confirmation(pageObject);
}

void RegisterInputTemplates() {
    // Registers builder functions; each one receives a root object and adds the components and
    // children to it.
    engine::Templates::Register(kKeyBindingRow, [](GameObject& root) {
        RectTransform::Of(&root);
        BuildRow(root);
    });
    engine::Templates::Register(kGamePadInputModule, [](GameObject& root) {
        // The event system goes on first, so it is already there when the pointer module is added
        // to the same object.
        root.AddComponent<engine::ui::EventSystem>();
        root.AddComponent<IM::kx_GamePadPointerModule>();
    });
    engine::Templates::Register(kGamePadPointer, [](GameObject& root) {
        Place(&root, {0, 0}, {32, 32});
        auto* image = root.AddComponent<engine::ui::Image>();
        image->SetColor({1, 1, 1, 0.9f});
        // The pointer image lies over whatever it points at. If it took raycasts, it would be hit
        // instead of the control below it.
        image->raycastTarget = false;
        root.AddComponent<IM::kx_GamePadPointer>();
    });
}

}  // namespace content::settings
