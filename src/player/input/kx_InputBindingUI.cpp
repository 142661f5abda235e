/*
 * Shows the two inputs of one action and writes a newly detected input into the working bindings
 * list. Set keeps the action's name, not its record, and later reads and edits look the record up
 * again through CachedData. A change runs from OnEdit, which asks the page and marks the waiting
 * slot, to OnChanged, which fills that slot and redraws. Nothing here saves the list.
 */
#include "player/input/kx_InputBindingUI.h"

#include "player/input/ButtonData.h"
#include "player/input/kx_InputData.h"
#include "player/input/kx_InputUI.h"

namespace Vantor::InputManager {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}
void Write(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}
}  // namespace

ButtonData* kx_InputBindingUI::CachedData() const {
    kx_InputData* bindings = kx_InputData::Instance();
    if (!bindings || !bindings->mappedInstance) return nullptr;
    // Searched on each call because a reload replaces the list, which would leave a kept pointer
    // dangling. The result must not be held across a reload for the same reason.
    for (ButtonData& data : bindings->mappedInstance->ButtonMap())
        if (data.KeyName == keyName_) return &data;
    return nullptr;
}

std::string kx_InputBindingUI::SpacedName(engine::KeyCode key) {
    const std::string name = engine::KeyCodeName(key);
    std::string spaced;
    for (char c : name) {
        // The first capital gets a space too, which the trimming below removes. Digits are not
        // split off, so "Alpha1" stays "Alpha1".
        if (c >= 'A' && c <= 'Z') spaced += ' ';
        spaced += c;
    }
    const auto first = spaced.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return spaced.substr(first, spaced.find_last_not_of(' ') - first + 1);
}

void kx_InputBindingUI::Set(const ButtonData& data, kx_InputUI* manager) {
    keyName_ = data.KeyName;
    UIManager = manager;
    ApplyUI();
}

std::string kx_InputBindingUI::SlotName(bool isAxis, const std::string& axis, engine::KeyCode key) const {
    // The axis must be tested first: OnChanged sets the key of an axis slot to None, so the tests
    // below would name it "None".
    if (isAxis) return axis;
    if (auto it = overrideKeyNames.find(key); it != overrideKeyNames.end()) return it->second;
    if (key == engine::KeyCode::None) return "None";
    return SpacedName(key);
}

void kx_InputBindingUI::ApplyUI() {
    // When the action is no longer in the list, the labels keep their last text, but the overlays
    // are still hidden.
    if (const ButtonData* data = CachedData()) {
        Write(KeyNameText, data->Description);
        Write(PrimaryKeyText, SlotName(data->PrimaryIsAxis, data->PrimaryAxis, data->PrimaryKey));
        Write(AltKeyText, SlotName(data->AlternativeIsAxis, data->AlternativeAxis, data->AlternativeKey));
    }
    Show(PrimaryOverlay, false);
    Show(AltOverlay, false);
}

void kx_InputBindingUI::OnEdit(bool primary) {
    kx_InputUI* page = UIManager.get();
    // The page must accept the request before the row changes; if it refuses, labels, overlays and
    // waitingFor stay as they were.
    if (!page || !page->ChangeKeyFor(this)) return;
    Show(primary ? PrimaryOverlay : AltOverlay, true);
    Show(primary ? AltOverlay : PrimaryOverlay, false);
    Write(primary ? PrimaryKeyText : AltKeyText, "");
    waitingFor = primary ? 1 : 2;
}

void kx_InputBindingUI::OnChanged(const PendingButton& button) {
    // With no slot waiting, the input is not stored and the row is only redrawn.
    if (ButtonData* data = CachedData(); data && waitingFor != 0) {
        const bool primary = waitingFor == 1;
        // References to the chosen slot's three fields let one block of code below write either
        // slot.
        bool& isAxis = primary ? data->PrimaryIsAxis : data->AlternativeIsAxis;
        engine::KeyCode& key = primary ? data->PrimaryKey : data->AlternativeKey;
        std::string& axis = primary ? data->PrimaryAxis : data->AlternativeAxis;
        if (button.isAKey) {
            isAxis = false;
            key = button.Key;
            // The unused kind of input is cleared in both branches, so a slot holds a key or an
            // axis. Otherwise ResetKey or ResetAxis, which do not look at the flag, could match a
            // leftover value.
            axis.clear();
        } else {
            isAxis = true;
            axis = button.Axis;
            key = engine::KeyCode::None;
        }
    }
    ApplyUI();
    waitingFor = 0;
}

void kx_InputBindingUI::ResetKey(engine::KeyCode key) {
    if (ButtonData* data = CachedData()) {
        if (data->PrimaryKey == key) data->PrimaryKey = engine::KeyCode::None;
        else if (data->AlternativeKey == key) data->AlternativeKey = engine::KeyCode::None;
    }
    ApplyUI();
}

void kx_InputBindingUI::ResetAxis(const std::string& axis) {
    // An empty axis is how a key slot is stored, so it names no input to take away.
    if (axis.empty()) return;
    if (ButtonData* data = CachedData()) {
        if (data->PrimaryAxis == axis) data->PrimaryAxis.clear();
        else if (data->AlternativeAxis == axis) data->AlternativeAxis.clear();
    }
    ApplyUI();
}

}  // namespace Vantor::InputManager
