/*
 * Answers static input queries by fetching the client's kx_InputData on each call and passing the
 * question on. When that is null, buttons read as not pressed, the button name as "None" and the
 * preset as no gamepad, so callers need no check of their own. The axes pick their source by the
 * selected preset: the engine's axis on a pad, a pair of bound actions otherwise.
 * CheckGamePadRequired goes by the loaded working copy instead and creates scene objects.
 */
#include "player/input/kx_Input.h"

#include "foundation/events/kx_HudEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/core/Templates.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_GamePadPointerModule.h"
#include "player/input/kx_InputData.h"

namespace Vantor {

using InputManager::InputType;
using InputManager::kx_InputData;
using InputManager::kx_InputKey;

bool kx_Input::isButton(const std::string& keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButton(keyName);
}

bool kx_Input::isButtonDown(const std::string& keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButtonDown(keyName);
}

bool kx_Input::isButtonUp(const std::string& keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButtonUp(keyName);
}

bool kx_Input::isButton(const kx_InputKey& key) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButton(key);
}

bool kx_Input::isButtonDown(const kx_InputKey& key) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButtonDown(key);
}

bool kx_Input::isButtonUp(const kx_InputKey& key) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->GetButtonUp(key);
}

std::string kx_Input::GetButtonName(const std::string& keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data ? data->GetButtonName(keyName) : "None";
}

// Edits in the working list that were not saved are lost, because the list is rebuilt from the
// preset and the stored entries.
void kx_Input::Initialize() {
    if (kx_InputData* data = kx_InputData::Instance()) data->Initialize();
}

bool kx_Input::isGamePad() {
    kx_InputData* data = kx_InputData::Instance();
    if (!data) return false;
    const InputType type = data->inputType();
    return type == InputType::Xbox || type == InputType::Playstation;
}

// Asks the engine directly, so neither the selected preset nor a rebound action changes which
// button counts.
bool kx_Input::isStartPad() { return engine::Input::GetKeyDown("joystick button 7"); }

namespace {
float AxisOf(const kx_InputKey& positive, const kx_InputKey& negative) {
    const bool plus = kx_Input::isButton(positive);
    const bool minus = kx_Input::isButton(negative);
    if (plus && minus) return 0.5f;
    if (plus) return 1;
    if (minus) return -1;
    return 0;
}

}  // namespace

float kx_Input::VerticalAxis() {
    if (isGamePad()) return engine::Input::GetAxis("Vertical");
    // Static so that each key keeps the entry it found between frames, and thread_local because
    // that entry points into the bindings of one client thread.
    static thread_local const kx_InputKey forward{"Forward"}, backward{"Backward"};
    return AxisOf(forward, backward);
}

float kx_Input::HorizontalAxis() {
    if (isGamePad()) return engine::Input::GetAxis("Horizontal");
    static thread_local const kx_InputKey right{"Right"}, left{"Left"};
    return AxisOf(right, left);
}

void kx_Input::CheckGamePadRequired() {
    kx_InputData* data = kx_InputData::Instance();
    // The working copy is built on the first read or by Initialize; a call before that creates
    // nothing.
    if (!data || !data->mappedInstance || !data->useGamePadNavigation) return;
    const InputType type = data->mappedInstance->inputType;
    if (type != InputType::Xbox && type != InputType::Playstation) return;

    // The two objects are checked separately, so if just one exists the other is still created.
    if (!InputManager::kx_GamePadPointerModule::Instance())
        if (engine::GameObject* go = engine::Templates::Instantiate(data->GamePadInputModule))
            if (auto* module = go->GetComponent<InputManager::kx_GamePadPointerModule>()) module->CheckCanvas();
    if (!InputManager::kx_GamePadPointer::Instance()) {
        engine::Transform* parent = nullptr;
        // The HUD's answer comes first, then a raycaster found in the scene; with neither, the
        // parent stays null.
        if (engine::Transform* hud = kx_HudEvents::askPointerParent.Raise())
            parent = hud;
        else if (auto* raycaster = engine::FindObjectOfType<engine::ui::GraphicRaycaster>())
            parent = raycaster->transform();
        if (engine::GameObject* pointer = engine::Templates::Instantiate(data->GamePadPointerTemplate, parent, false))
            pointer->transform()->SetAsLastSibling();
    }
}

}  // namespace Vantor
