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

    static bool Fire(GameInputType type) { return Action<"Fire">(type); }
    static bool Aim(GameInputType type) { return Action<"Aim">(type); }
    static bool Reload(GameInputType type) { return Action<"Reload">(type); }
    static bool Inspection(GameInputType type) { return Action<"Inspection">(type); }
    static bool SwitchFireMode(GameInputType type) { return Action<"FireType">(type); }
    static bool Run(GameInputType type);
    static bool Stealth(GameInputType type) { return Action<"Stealth">(type); }
    static bool Crouch(GameInputType type) { return Action<"Crouch">(type); }
    static bool Prone(GameInputType type) { return Action<"Prone">(type); }
    static bool Jump(GameInputType type) { return Action<"Jump">(type); }
    static bool LeanLeft(GameInputType type) { return Action<"LeanLeft">(type); }
    static bool LeanRight(GameInputType type) { return Action<"LeanRight">(type); }
    static bool Interact(GameInputType type) { return Action<"Interact">(type); }
    static bool WeaponSlot(int slotID, GameInputType type);
    static bool QuickMelee(GameInputType type) { return Action<"FastKnife">(type); }
    static bool QuickNade(GameInputType type) { return Action<"QuickNade">(type); }
    static bool AdrenalineShot(GameInputType type) { return Action<"AdrenalineShot">(type); }
    static bool ThrowKit(GameInputType type) { return Action<"ThrowItem">(type); }
    static bool Scoreboard(GameInputType type) { return Action<"Scoreboard">(type); }
    static bool GeneralChat(GameInputType type) { return Action<"GeneralChat">(type); }
    static bool TeamChat(GameInputType type) { return Action<"TeamChat">(type); }
    static bool ChangeView(GameInputType type) { return Action<"SwitchView">(type); }
    // The Start button on a gamepad preset, else Escape; never blocked.
    static bool Pause(GameInputType type);

    static float Vertical();
    static float Horizontal();
    static float MouseX();
    static float MouseY();

private:
    // Each action keeps its name with the binding it found, one per client thread.
    template <InputManager::ActionName Name>
    static bool Action(GameInputType type) {
        static thread_local const InputManager::kx_InputKey key{Name.text};
        return GetInputManager(key, type);
    }
};

}  // namespace Vantor
