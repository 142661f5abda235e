#pragma once
// The player's actions by name, and the movement and look axes, as gameplay
// code asks them. Everything except Pause (and Run without its binding) is
// blocked while the cursor is free (a menu is open) or the chat is open.

#include <string>

#include "platform/input/KeyCode.h"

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
    static bool GetButton(engine::KeyCode key, GameInputType type, bool overrideBlockers = false);

    static bool Fire(GameInputType type) { return GetInputManager("Fire", type); }
    static bool Aim(GameInputType type) { return GetInputManager("Aim", type); }
    static bool Reload(GameInputType type) { return GetInputManager("Reload", type); }
    static bool Inspection(GameInputType type) { return GetInputManager("Inspection", type); }
    static bool SwitchFireMode(GameInputType type) { return GetInputManager("FireType", type); }
    static bool Run(GameInputType type);
    static bool Stealth(GameInputType type) { return GetInputManager("Stealth", type); }
    static bool Crouch(GameInputType type) { return GetInputManager("Crouch", type); }
    static bool Prone(GameInputType type) { return GetInputManager("Prone", type); }
    static bool Jump(GameInputType type) { return GetInputManager("Jump", type); }
    static bool LeanLeft(GameInputType type) { return GetInputManager("LeanLeft", type); }
    static bool LeanRight(GameInputType type) { return GetInputManager("LeanRight", type); }
    static bool Interact(GameInputType type) { return GetInputManager("Interact", type); }
    static bool WeaponSlot(int slotID, GameInputType type);
    static bool QuickMelee(GameInputType type) { return GetInputManager("FastKnife", type); }
    static bool QuickNade(GameInputType type) { return GetInputManager("QuickNade", type); }
    static bool AdrenalineShot(GameInputType type) { return GetInputManager("AdrenalineShot", type); }
    static bool ThrowKit(GameInputType type) { return GetInputManager("ThrowItem", type); }
    static bool Scoreboard(GameInputType type) { return GetInputManager("Scoreboard", type); }
    static bool GeneralChat(GameInputType type) { return GetInputManager("GeneralChat", type); }
    static bool TeamChat(GameInputType type) { return GetInputManager("TeamChat", type); }
    static bool ChangeView(GameInputType type) { return GetInputManager("SwitchView", type); }
    // The Start button on a gamepad preset, else Escape; never blocked.
    static bool Pause(GameInputType type);

    static float Vertical();
    static float Horizontal();
    static float MouseX();
    static float MouseY();
};

}  // namespace Vantor
