#pragma once
// The ungated layer under kx_GameInput: binding state by action name, the
// movement axes from keys or from the gamepad, gamepad detection and the
// gamepad menu pointer.

#include <string>

#include "player/input/kx_InputKey.h"

namespace Vantor {

class kx_Input {
public:
    static bool isButton(const std::string& keyName);
    static bool isButtonDown(const std::string& keyName);
    static bool isButtonUp(const std::string& keyName);
    // The same through a key that remembers its binding.
    static bool isButton(const InputManager::kx_InputKey& key);
    static bool isButtonDown(const InputManager::kx_InputKey& key);
    static bool isButtonUp(const InputManager::kx_InputKey& key);
    // The display name of the action's primary input ("None" when unknown).
    static std::string GetButtonName(const std::string& keyName);
    // Reloads the stored bindings.
    static void Initialize();

    // The selected preset is an Xbox or PlayStation pad.
    static bool isGamePad();
    // The gamepad's Start button went down this frame.
    static bool isStartPad();
    // Forward alone 1, Backward alone -1, both 0.5, none 0 (keyboard); the
    // engine's "Vertical" on a gamepad preset.
    static float VerticalAxis();
    // Right alone 1, Left alone -1, both 0.5, none 0; "Horizontal" on a pad.
    static float HorizontalAxis();
    // Creates the gamepad menu pointer and its input module when a gamepad
    // preset with menu navigation is in use and they do not exist yet.
    static void CheckGamePadRequired();
};

}  // namespace Vantor
