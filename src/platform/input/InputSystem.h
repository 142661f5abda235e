#pragma once
// The client's input devices: keyboard, mouse, gamepads, touch screen and
// gyroscope (the cursor and screen settings are the application's). Devices (a window, a test)
// feed events at any time; they take effect at the start of the next frame,
// when key states advance ("down this frame" / "up this frame") and the
// virtual axes move. Game code reads it through the Input facade.

#include <array>
#include <bitset>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Gyroscope.h"
#include "platform/input/InputSettings.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchGesture.h"
#include "platform/input/TouchScreen.h"
#include "platform/input/VirtualAxes.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class InputSystem final : public EngineService {
public:
    explicit InputSystem(Engine& engine);

    int order() const override { return -1000; }
    void OnFrameBegin() override;

    // Settings ------------------------------------------------------------------
    const InputSettings& settings() const { return axes_.settings(); }
    void SetSettings(InputSettings settings);

    // Keys ------------------------------------------------------------------------
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // By key name ("space", "joystick button 7"); an unknown name logs an error.
    bool GetKey(std::string_view name);
    bool GetKeyDown(std::string_view name);
    bool GetKeyUp(std::string_view name);
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    // Virtual axes and buttons (unknown names log an error once and read 0 / false)
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    bool HasAxis(std::string_view name) const { return axes_.Has(name) || overrides_.count(std::string(name)); }
    void ResetInputAxes();

    // Mouse -------------------------------------------------------------------------
    Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0}; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }
    bool mousePresent() const { return mousePresent_; }

    // Touch -------------------------------------------------------------------------
    const std::vector<Touch>& touches() const { return touch_.touches(); }
    int touchCount() const { return static_cast<int>(touch_.touches().size()); }
    // Index out of range: an error line and a default touch.
    Touch GetTouch(int index) const;
    bool touchSupported() const { return touchSupported_; }
    bool multiTouchEnabled = true;

    // Characters typed this frame; '\b' is a backspace, '\n' a Return.
    const std::string& inputString() const { return inputString_; }

    // Gyroscope -------------------------------------------------------------------
    Gyroscope& gyro() { return gyro_; }
    bool gyroSupported() const { return gyroSupported_; }

    // Joysticks -------------------------------------------------------------------
    // One entry per connected slot; a disconnected slot reads "".
    const std::vector<std::string>& joystickNames() const { return joystickNames_; }
    // joystick 0: the reading of largest magnitude among all pads.
    float joystickAxis(int joystick, int axis) const;

    // Feeding ----------------------------------------------------------------------
    // Events apply at the start of the next frame, in order. A key or finger
    // changes state at most once per frame; later changes wait a frame.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Press now, release one frame later.
    void TapKey(KeyCode key);
    void PressMouseButton(int button) { PressKey(MouseButton(button)); }
    void ReleaseMouseButton(int button) { ReleaseKey(MouseButton(button)); }
    void MoveMouseTo(Vector2 position);
    void MoveMouseBy(Vector2 delta);
    void Scroll(Vector2 delta);
    void TypeText(std::string_view text);
    // Joystick 1-8; the value is kept until changed.
    void SetJoystickAxis(int axis, float value, int joystick = 1);
    // Returns the 1-based slot.
    int ConnectJoystick(std::string name);
    void DisconnectJoystick(int joystick);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    // Plays the script one frame per engine frame, starting at the next frame.
    // Several gestures play side by side.
    void PlayGesture(const TouchGesture& gesture);
    bool gesturePlaying() const { return !gestureFrames_.empty(); }
    // Pins a virtual axis (smoothed and raw) to a value until cleared, whatever
    // the devices say; the name need not be in the settings.
    void OverrideAxis(std::string name, float value) { overrides_[std::move(name)] = value; }
    void ClearAxisOverride(std::string_view name) { overrides_.erase(std::string(name)); }
    void SetGyroSupported(bool supported) { gyroSupported_ = supported; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    void SetMousePresent(bool present) { mousePresent_ = present; }
    // Releases every key and lifts every finger at the next frame (focus loss).
    void ReleaseAll();

    // Advances one frame now; the engine calls this at frame begin.
    void AdvanceFrame(float dt);

private:
    struct Pending {
        enum class Kind { Press, Release, MouseTo, MouseBy, Scroll, Text, Touch, Axis, ReleaseAll };
        explicit Pending(Kind k) : kind(k) {}
        Kind kind;
        KeyCode key = KeyCode::None;
        Vector2 vec;
        std::string text;
        TouchOp touch;
        int joystick = 0;
        int axis = 0;
        float value = 0;
    };

    bool ApplyPending(const Pending& p, std::unordered_set<int>& changedKeys);
    // Built once: the buttons read through it on every look-up.
    const RawInputReader& Reader() const { return reader_; }
    RawInputReader MakeReader() const;
    static bool InRange(KeyCode key) { return ToInt(key) > 0 && ToInt(key) < kKeyCodeLimit; }
    bool Bit(const std::bitset<kKeyCodeLimit>& bits, KeyCode key) const;
    void WarnUnknownAxis(std::string_view name);
    bool KeyByName(std::string_view name, int phase);

    VirtualAxes axes_;
    RawInputReader reader_;
    std::bitset<kKeyCodeLimit> held_, down_, up_;
    std::vector<Pending> pending_;
    std::deque<TouchGesture::Frame> gestureFrames_;
    std::unordered_set<std::string> warnedNames_;
    std::unordered_map<std::string, float> overrides_;

    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 scrollDelta_;
    bool mousePresent_ = true;
    std::string inputString_;

    TouchScreen touch_;
    bool touchSupported_ = true;

    Gyroscope gyro_;
    bool gyroSupported_ = true;

    std::vector<std::string> joystickNames_;
    std::vector<std::array<float, GamepadAxis::Count>> joystickAxes_;
};

}  // namespace engine
