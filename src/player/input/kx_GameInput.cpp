/*
 * Answers gameplay's questions about actions and axes by testing a shared gate first and then
 * reading the device. Named actions go on to kx_Input, while raw keys and the mouse axes go
 * straight to the engine's Input. The gate is worked out afresh on each call from the room menu
 * and the game data, so callers need no notice when either changes.
 */
#include "player/input/kx_GameInput.h"

#include "foundation/config/kx_GameData.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_InputData.h"

#include <array>
#include <string>
#include <utility>

namespace Vantor {

thread_local VantorInputFocus kx_GameInput::InputFocus = VantorInputFocus::Player;

bool kx_GameInput::isCursorLocked() {
    // Without a room menu in the scene nothing has freed the cursor.
    const kx_RoomMenu* menu = kx_RoomMenu::Instance();
    return !menu || menu->isCursorLocked;
}

bool kx_GameInput::isGateOpen() {
    // Missing game data counts as a closed chat, so a scene with neither menu nor data leaves the
    // gate open.
    if (!isCursorLocked()) return false;
    const kx_GameData* data = kx_GameData::Instance();
    return !(data && data->isChating);
}

namespace {
// An action by its name or by its kept key.
template <class Key>
bool ReadAction(const Key& key, GameInputType type) {
    switch (type) {
        case GameInputType::Down: return kx_Input::isButtonDown(key);
        case GameInputType::Hold: return kx_Input::isButton(key);
        default: return kx_Input::isButtonUp(key);
    }
}
}  // namespace

bool kx_GameInput::GetInputManager(const std::string& key, GameInputType type, bool overrideBlockers) {
    // The gate applies to releases too: a key let go while it is closed reports no Up here, so a
    // caller must not count on one to end a hold.
    return (overrideBlockers || isGateOpen()) && ReadAction(key, type);
}

bool kx_GameInput::GetInputManager(const InputManager::kx_InputKey& key, GameInputType type, bool overrideBlockers) {
    return (overrideBlockers || isGateOpen()) && ReadAction(key, type);
}

bool kx_GameInput::GetButton(engine::KeyCode key, GameInputType type, bool overrideBlockers) {
    if (!overrideBlockers && !isGateOpen()) return false;
    switch (type) {
        case GameInputType::Down: return engine::Input::GetKeyDown(key);
        case GameInputType::Hold: return engine::Input::GetKey(key);
        default: return engine::Input::GetKeyUp(key);
    }
}

bool kx_GameInput::Run(GameInputType type) {
    InputManager::kx_InputData* data = InputManager::kx_InputData::Instance();
    static thread_local const InputManager::kx_InputKey key{"Run"};
    if (data && data->runWithButton) return GetInputManager(key, type);
    // The type plays no part on this path: the answer is a level, true at 1.0 and false at 0.9.
    return engine::Input::GetAxis("Vertical") >= 1;
}

bool kx_GameInput::WeaponSlot(int slotID, GameInputType type) {
    // The slot keys are read for every slot every frame: the usual ones are named once.
    static thread_local const std::array<InputManager::kx_InputKey, 10> kSlotKeys = [] {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<InputManager::kx_InputKey, 10>{InputManager::kx_InputKey("Weapon" + std::to_string(I))...};
        }(std::make_index_sequence<10>{});
    }();
    // The range test must precede the unsigned cast; slot 10 or -1 builds its name on each call
    // instead.
    if (slotID >= 0 && slotID < static_cast<int>(kSlotKeys.size()))
        return GetInputManager(kSlotKeys[static_cast<std::size_t>(slotID)], type);
    return GetInputManager(engine::Format("Weapon{0}", slotID), type);
}

bool kx_GameInput::Pause(GameInputType type) {
    // With a gamepad, the type is ignored.
    if (kx_Input::isGamePad()) return kx_Input::isStartPad();
    return GetButton(engine::KeyCode::Escape, type, true);
}

// A closed gate reads as a centred stick.
float kx_GameInput::Vertical() { return isGateOpen() ? kx_Input::VerticalAxis() : 0.0f; }
float kx_GameInput::Horizontal() { return isGateOpen() ? kx_Input::HorizontalAxis() : 0.0f; }
float kx_GameInput::MouseX() { return isGateOpen() ? engine::Input::GetAxis("Mouse X") : 0.0f; }
float kx_GameInput::MouseY() { return isGateOpen() ? engine::Input::GetAxis("Mouse Y") : 0.0f; }

}  // namespace Vantor
