#pragma once
// Turns SDL events into the client's input feeding calls: keys (held keys
// repeat nothing), typed text, mouse buttons, wheel, motion (relative while
// the cursor is locked), game controllers as numbered joysticks with the
// input layer's button and axis numbers, and touches as fingers with small
// ids. Positions become screen pixels with the origin at the bottom-left;
// `scaleX/Y` turn window points into drawable pixels (high-DPI).

#include <cstdint>
#include <map>

#include <SDL.h>

#include "platform/input/InputSystem.h"

namespace engine::window {

class SdlInput {
public:
    // What an event asked of the program besides input.
    enum class Effect { None, Quit, Resized, FocusLost, FocusGained };

    Effect Handle(const SDL_Event& event, InputSystem& input);
    // Drawable size and the window-to-drawable scale.
    void SetScreen(int width, int height, float scaleX, float scaleY) {
        width_ = width;
        height_ = height;
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    // Key code of an SDL key; None for keys the input layer does not know.
    static KeyCode MapKey(SDL_Keycode key);
    // Gamepad button number (joystick button N) of an SDL controller button; -1 if none.
    static int MapControllerButton(Uint8 button);
    int connectedControllers() const { return static_cast<int>(controllers_.size()); }
    // Controllers opened by this bridge are closed with it.
    ~SdlInput();

private:
    int FingerId(SDL_FingerID finger, bool allocate);
    Vector2 TouchPoint(float x, float y) const {
        return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
    }
    Vector2 MousePoint(int x, int y) const {
        return {static_cast<float>(x) * scaleX_, static_cast<float>(height_) - static_cast<float>(y) * scaleY_};
    }

    int width_ = 1, height_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    struct Pad {
        SDL_GameController* controller = nullptr;
        int slot = 0;
    };
    std::map<SDL_JoystickID, Pad> controllers_;
};

}  // namespace engine::window
