#pragma once
// The player's actions by name, and the movement and look axes, as gameplay
// code asks them. Everything except Pause (and Run without its binding) is
// blocked while the cursor is free (a menu is open) or the chat is open.

#include <string>

#include "platform/input/KeyCode.h"
#include "player/input/kx_InputKey.h"

namespace Vantor {

enum class GameInputType { Down = 0, Up = 1, Hold = 2 };
enum class VantorInputFocus { Player = 0, Interface = 1, Other = 2 };

class kx_GameInput {
public:
    // Who receives pointer input; the look turns only while it is Player.
    static thread_local VantorInputFocus InputFocus;

    // The room menu has the cursor locked (read as locked when the scene has
    // no room menu) and the chat is closed.
    static bool isGateOpen();
    static bool isCursorLocked();

    static bool GetInputManager(const std::string& key, GameInputType type, bool overrideBlockers = false);
    static bool GetInputManager(const InputManager::kx_InputKey& key, GameInputType type, bool overrideBlockers = false);
    static bool GetButton(engine::KeyCode key, GameInputType type, bool overrideBlockers = false);

    // Each action's name is kept with the binding it found (see kx_InputKey).

    static bool Fire(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Fire"};
        return GetInputManager(key, type);
    }
    static bool Aim(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Aim"};
        return GetInputManager(key, type);
    }
    static bool Reload(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Reload"};
        return GetInputManager(key, type);
    }
    static bool Inspection(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Inspection"};
        return GetInputManager(key, type);
    }
    static bool SwitchFireMode(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"FireType"};
        return GetInputManager(key, type);
    }
    static bool Run(GameInputType type);
    static bool Stealth(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Stealth"};
        return GetInputManager(key, type);
    }
    static bool Crouch(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Crouch"};
        return GetInputManager(key, type);
    }
    static bool Prone(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Prone"};
        return GetInputManager(key, type);
    }
    static bool Jump(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Jump"};
        return GetInputManager(key, type);
    }
    static bool LeanLeft(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"LeanLeft"};
        return GetInputManager(key, type);
    }
    static bool LeanRight(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"LeanRight"};
        return GetInputManager(key, type);
    }
    static bool Interact(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Interact"};
        return GetInputManager(key, type);
    }
    static bool WeaponSlot(int slotID, GameInputType type);
    static bool QuickMelee(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"FastKnife"};
        return GetInputManager(key, type);
    }
    static bool QuickNade(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"QuickNade"};
        return GetInputManager(key, type);
    }
    static bool AdrenalineShot(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"AdrenalineShot"};
        return GetInputManager(key, type);
    }
    static bool ThrowKit(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"ThrowItem"};
        return GetInputManager(key, type);
    }
    static bool Scoreboard(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"Scoreboard"};
        return GetInputManager(key, type);
    }
    static bool GeneralChat(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"GeneralChat"};
        return GetInputManager(key, type);
    }
    static bool TeamChat(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"TeamChat"};
        return GetInputManager(key, type);
    }
    static bool ChangeView(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{"SwitchView"};
        return GetInputManager(key, type);
    }
    // The Start button on a gamepad preset, else Escape; never blocked.
    static bool Pause(GameInputType type);

    static float Vertical();
    static float Horizontal();
    static float MouseX();
    static float MouseY();
};

}  // namespace Vantor
