/*
 * Translates one SDL event per call into calls on the input layer, and reports quit, resize and
 * focus changes to the caller as an Effect. Handle() is the way in, and the other functions are
 * its lookups. Two maps last between events: fingers to small ids, and joystick instance ids to
 * open controllers with their slots. Down and added events fill them, up and removed events empty
 * them, and events for an unknown finger or pad are dropped. Mouse and touch positions use the
 * size and scale last given to SetScreen(), so these must be renewed after a resize.
 */
#include "platform/window/SdlInput.h"

#include <algorithm>

namespace engine::window {

// Tries the printable range, then the named keys, then the two runs of function keys. What matches
// nothing becomes None, which Handle() neither presses nor releases.
KeyCode SdlInput::MapKey(SDL_Keycode key) {
    // Printable keys share their ASCII codes (SDL's letters are lower case).
    if (key >= 32 && key <= 126) {
        // The A key arrives as 'a' (97), so the codes 65 to 90 are turned away before the cast.
        if (key >= 'A' && key <= 'Z') return KeyCode::None;
        // The check keeps a printable code without a key of its own from being cast to a value
        // outside the enum.
        return IsDefinedKeyCode(key) ? static_cast<KeyCode>(key) : KeyCode::None;
    }
    // These codes lie outside 32 to 126: control characters such as backspace (8) and delete
    // (127), or values SDL builds from a scancode with a high bit set. They cannot be cast and
    // need a table.
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_CLEAR: return KeyCode::Clear;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_1: return KeyCode::Keypad1;
        case SDLK_KP_2: return KeyCode::Keypad2;
        case SDLK_KP_3: return KeyCode::Keypad3;
        case SDLK_KP_4: return KeyCode::Keypad4;
        case SDLK_KP_5: return KeyCode::Keypad5;
        case SDLK_KP_6: return KeyCode::Keypad6;
        case SDLK_KP_7: return KeyCode::Keypad7;
        case SDLK_KP_8: return KeyCode::Keypad8;
        case SDLK_KP_9: return KeyCode::Keypad9;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_LGUI: return KeyCode::LeftWindows;
        case SDLK_RGUI: return KeyCode::RightWindows;
        case SDLK_MODE: return KeyCode::AltGr;
        case SDLK_HELP: return KeyCode::Help;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_SYSREQ: return KeyCode::SysReq;
        case SDLK_MENU: return KeyCode::Menu;
        default: break;
    }
    // SDL numbers F1 to F12 in one run and F13 onwards in another, hence two ranges. SDLK_F5 is 4
    // past SDLK_F1 and so gives F1 + 4; this relies on the KeyCode values being consecutive too.
    // F16 and above give None.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(ToInt(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F15) return static_cast<KeyCode>(ToInt(KeyCode::F13) + (key - SDLK_F13));
    return KeyCode::None;
}

// The directional pad gets -1 here because Handle() has already turned it into axes before it
// asks.
int SdlInput::MapControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        default: return -1;
    }
}

// Closes the pads still connected. Those removed earlier were closed and erased by their removal
// event, so no pad is closed twice.
SdlInput::~SdlInput() {
    for (auto& [_, pad] : controllers_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

// Gives a known finger its id. An unknown one gets -1, or with `allocate` the smallest id not in
// use: with fingers 0 and 1 down, lifting 0 lets the next finger take 0 while the other keeps 1.
int SdlInput::FingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

// Only window and quit events can return something other than None; keys, mouse, touches and pads
// act solely through `input`.
SdlInput::Effect SdlInput::Handle(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_QUIT: return Effect::Quit;
        case SDL_WINDOWEVENT:
            // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, while its
            // RESIZED event leaves out the latter.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Effect::Resized;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A key let go while another window has the focus may not be reported here, so
                // without this it could stay held.
                input.ReleaseAll();
                return Effect::FocusLost;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return Effect::FocusGained;
            // SDL also sends SDL_QUIT when the last window closes, so the caller may see Quit
            // twice for one click.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Effect::Quit;
            return Effect::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Backspace alone is repeated by hand: held printable keys repeat through
            // SDL_TEXTINPUT. A held Return types a single newline.
            if (e.key.repeat) {
                // Held keys type again but do not press again.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) input.TypeText("\b");
                return Effect::None;
            }
            // The key symbol follows the keyboard layout, not the physical position of the key.
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (e.type == SDL_KEYDOWN) {
                if (key != KeyCode::None) input.PressKey(key);
                // SDL_TEXTINPUT does not deliver backspace or Return, so these keys are fed both
                // as a press and as typed text.
                if (key == KeyCode::Backspace) input.TypeText("\b");
                if (key == KeyCode::Return || key == KeyCode::KeypadEnter) input.TypeText("\n");
            } else if (key != KeyCode::None) {
                input.ReleaseKey(key);
            }
            return Effect::None;
        }
        case SDL_TEXTINPUT: input.TypeText(e.text.text); return Effect::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Effect::None;  // touches arrive as fingers
            // A locked cursor has no useful position, so only the movement counts. SDL's y grows
            // downwards and the screen's upwards, hence the minus: 10 right and 4 down at scale 2
            // gives (20, -8).
            if (SDL_GetRelativeMouseMode())
                input.MoveMouseBy({static_cast<float>(e.motion.xrel) * scaleX_, -static_cast<float>(e.motion.yrel) * scaleY_});
            else
                input.MoveMouseTo(MousePoint(e.motion.x, e.motion.y));
            return Effect::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse click, which would count the same contact
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return Effect::None;
            int button = -1;
            // SDL counts left, middle, right, but the input layer wants right as 1 and middle as
            // 2, so subtracting one would swap them.
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: button = 0; break;
                case SDL_BUTTON_RIGHT: button = 1; break;
                case SDL_BUTTON_MIDDLE: button = 2; break;
                case SDL_BUTTON_X1: button = 3; break;
                case SDL_BUTTON_X2: button = 4; break;
                default: break;
            }
            if (button < 0) return Effect::None;
            if (e.type == SDL_MOUSEBUTTONDOWN) input.PressMouseButton(button);
            else input.ReleaseMouseButton(button);
            return Effect::None;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports the opposite sign, and this turns it back: a y of
            // -3 becomes 3.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll({sign * static_cast<float>(e.wheel.x), sign * static_cast<float>(e.wheel.y)});
            return Effect::None;
        }
        // Only a finger going down takes a new id. Its position is a fraction of the window from
        // the top-left, so y 0.25 on a height of 800 becomes 600.
        case SDL_FINGERDOWN: input.BeginTouch(FingerId(e.tfinger.fingerId, true), TouchPoint(e.tfinger.x, e.tfinger.y)); return Effect::None;
        case SDL_FINGERMOTION: {
            // Without a preceding down event the id is -1 and the motion is ignored, so no touch
            // moves that was never begun.
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) input.MoveTouch(id, TouchPoint(e.tfinger.x, e.tfinger.y));
            return Effect::None;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) {
                // The lift point is where the last motion left the finger.
                input.EndTouch(id);
                // Frees the small id for the next finger.
                fingers_.erase(e.tfinger.fingerId);
            }
            return Effect::None;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index, while the later pad events carry the
            // instance id. The pad must be opened first to learn that id, which is the key of the
            // map.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return Effect::None;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // The same pad can be announced again. SDL counts opens, so this close only undoes the
            // second one, and the pad keeps its slot.
            if (controllers_.count(id)) {
                SDL_GameControllerClose(c);
                return Effect::None;
            }
            const char* name = SDL_GameControllerName(c);
            // SDL may have no name for the pad. The slot returned here addresses it in every later
            // call.
            controllers_[id] = Pad{c, input.ConnectJoystick(name ? name : "Controller")};
            return Effect::None;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) return Effect::None;
            // The slot and the handle are both read from the entry, so it is erased last.
            input.DisconnectJoystick(it->second.slot);
            SDL_GameControllerClose(it->second.controller);
            controllers_.erase(it);
            return Effect::None;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = controllers_.find(e.caxis.which);
            if (it == controllers_.end()) return Effect::None;
            // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
            // without the clamp.
            const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            const int slot = it->second.slot;
            // Stick y is negated because SDL counts down as positive. Triggers rest at 0 and have
            // no negative side, so they are held to 0 to 1.
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input.SetJoystickAxis(GamepadAxis::LeftStickX, v, slot); break;
                case SDL_CONTROLLER_AXIS_LEFTY: input.SetJoystickAxis(GamepadAxis::LeftStickY, -v, slot); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: input.SetJoystickAxis(GamepadAxis::RightStickX, v, slot); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input.SetJoystickAxis(GamepadAxis::RightStickY, -v, slot); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.SetJoystickAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v), slot); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.SetJoystickAxis(GamepadAxis::RightTrigger, std::max(0.0f, v), slot); break;
                default: break;
            }
            return Effect::None;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = controllers_.find(e.cbutton.which);
            if (it == controllers_.end()) return Effect::None;
            const int slot = it->second.slot;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The pad's cross is the DPad axes.
            auto dpad = [&](int axis, float value) { input.SetJoystickAxis(axis, down ? value : 0.0f, slot); };
            // The cross is handled before the button lookup, which has no number for it. Pressing
            // left sets DPadX to -1 and letting go sets it to 0.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad(GamepadAxis::DPadX, -1); return Effect::None;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad(GamepadAxis::DPadX, 1); return Effect::None;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad(GamepadAxis::DPadY, 1); return Effect::None;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad(GamepadAxis::DPadY, -1); return Effect::None;
                default: break;
            }
            const int button = MapControllerButton(e.cbutton.button);
            if (button < 0) return Effect::None;
            // Pad buttons travel as key codes that combine button and slot, so two pads do not
            // share a key.
            if (down) input.PressKey(JoystickButton(button, slot));
            else input.ReleaseKey(JoystickButton(button, slot));
            return Effect::None;
        }
        default: return Effect::None;
    }
}

}  // namespace engine::window
