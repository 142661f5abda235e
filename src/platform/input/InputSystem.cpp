/*
 * Queues raw input from feeders such as PressKey, MoveMouseTo and BeginTouch, and turns it into
 * per-frame state that game code can query. The feeders append to pending_, so nothing they send
 * is visible until the next AdvanceFrame, which clears the edges, deltas and typed text of the
 * last frame, applies the queue in order and then advances the virtual axes. Held keys, the mouse
 * position and joystick readings carry over from frame to frame. Queries by key read the bitsets
 * directly, while named axes and buttons go through axes_, which reads the devices through
 * callbacks into this object.
 */
#include "platform/input/InputSystem.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : EngineService(engine), joystickAxes_(kJoysticks) {
    // The callbacks in the reader capture this object's address, so the reader is valid only while
    // the object stays where it was built.
    reader_ = MakeReader();
    for (auto& axes : joystickAxes_) axes.fill(0.0f);
    axes_.SetSettings(InputSettings::Load());
}

void InputSystem::SetSettings(InputSettings settings) { axes_.SetSettings(std::move(settings)); }

// Unscaled time keeps axis smoothing and touch timing independent of the game's time scale, so
// they still progress when it is 0.
void InputSystem::OnFrameBegin() { AdvanceFrame(engine().time().unscaledDeltaTime); }

void InputSystem::AdvanceFrame(float dt) {
    down_.reset();
    up_.reset();
    mouseDelta_ = Vector2::zero();
    scrollDelta_ = Vector2::zero();
    inputString_.clear();
    touch_.BeginFrame(engine().time().realtimeSinceStartup, dt);

    // One recorded gesture frame is used up per call. Its operations join the end of the queue,
    // behind input left over from earlier frames, so an operation that touch_ refuses is retried
    // like any other.
    if (!gestureFrames_.empty()) {
        for (const TouchOp& op : gestureFrames_.front()) {
            Pending p{Pending::Kind::Touch};
            p.touch = op;
            pending_.push_back(std::move(p));
        }
        gestureFrames_.pop_front();
    }

    // Refused entries keep their relative order for the next frame. Press, release, press of one
    // key queued together therefore spreads over three frames, one change in each.
    std::vector<Pending> later;
    std::unordered_set<int> changedKeys;
    for (const Pending& p : pending_)
        if (!ApplyPending(p, changedKeys)) later.push_back(p);
    pending_ = std::move(later);

    // This must come after the queue is applied, or the axes would lag one frame behind the keys,
    // mouse and sticks.
    axes_.Advance(Reader(), dt);
}

// Returns false when the entry has to wait for a later frame. changedKeys holds the key codes that
// already changed in this frame; it limits a key to one change per frame so that no press or
// release is lost to polling code.
bool InputSystem::ApplyPending(const Pending& p, std::unordered_set<int>& changedKeys) {
    const int code = ToInt(p.key);
    switch (p.kind) {
        case Pending::Kind::Press:
            if (changedKeys.count(code)) return false;
            // Pressing a key that is already held is consumed without a new down edge, so key
            // repeat from a device does not look like fresh presses.
            if (!held_[code]) {
                held_[code] = true;
                down_[code] = true;
                changedKeys.insert(code);
            }
            return true;
        case Pending::Kind::Release:
            if (changedKeys.count(code)) return false;
            if (held_[code]) {
                held_[code] = false;
                up_[code] = true;
                changedKeys.insert(code);
            }
            return true;
        case Pending::Kind::MouseTo:
            // The delta is taken before the position is overwritten, and moves add up. From (10,
            // 10), a move to (15, 10) and then by (2, 0) leaves a delta of (7, 0) and a position
            // of (17, 10).
            mouseDelta_ += p.vec - mousePosition_;
            mousePosition_ = p.vec;
            return true;
        case Pending::Kind::MouseBy:
            mouseDelta_ += p.vec;
            mousePosition_ += p.vec;
            return true;
        case Pending::Kind::Scroll:
            scrollDelta_ += p.vec;
            return true;
        case Pending::Kind::Text:
            inputString_ += p.text;
            return true;
        case Pending::Kind::Touch:
            return touch_.Apply(p.touch);
        case Pending::Kind::Axis:
            // The indices are not checked here; SetJoystickAxis validates them before it queues
            // the entry.
            joystickAxes_[p.joystick - 1][p.axis] = p.value;
            return true;
        case Pending::Kind::ReleaseAll:
            for (int k = 1; k < kKeyCodeLimit; ++k)
                if (held_[k] && !changedKeys.count(k)) {
                    held_[k] = false;
                    up_[k] = true;
                    changedKeys.insert(k);
                }
            {
                // The finger ids are copied first so that the loop does not walk the touch list
                // while Apply is changing touches.
                std::vector<int> fingers;
                for (const Touch& t : touch_.touches()) fingers.push_back(t.fingerId);
                for (int id : fingers) touch_.Apply({TouchOp::Kind::Cancel, id, {}});
            }
            return true;
    }
    return true;
}

RawInputReader InputSystem::MakeReader() const {
    RawInputReader r;
    r.held = [this](KeyCode k) { return GetKey(k); };
    r.down = [this](KeyCode k) { return GetKeyDown(k); };
    r.up = [this](KeyCode k) { return GetKeyUp(k); };
    r.mouse = [this](int axis) {
        return axis == 0 ? mouseDelta_.x : (axis == 1 ? mouseDelta_.y : scrollDelta_.y);
    };
    r.joystick = [this](int joystick, int axis) { return joystickAxis(joystick, axis); };
    return r;
}

// A generic joystick button also matches the same button on any numbered joystick: JoystickButton0
// is true if button 0 is set for at least one pad. The range check has to precede bits[code],
// because that operator does not check its index.
bool InputSystem::Bit(const std::bitset<kKeyCodeLimit>& bits, KeyCode key) const {
    const int code = ToInt(key);
    if (!InRange(key)) return false;
    if (bits[code]) return true;
    if (code >= ToInt(KeyCode::JoystickButton0) && code <= ToInt(KeyCode::JoystickButton19)) {
        const int button = code - ToInt(KeyCode::JoystickButton0);
        for (int j = 1; j <= kJoysticks; ++j)
            if (bits[ToInt(JoystickButton(button, j))]) return true;
    }
    return false;
}

bool InputSystem::GetKey(KeyCode key) const { return Bit(held_, key); }
bool InputSystem::GetKeyDown(KeyCode key) const { return Bit(down_, key); }
bool InputSystem::GetKeyUp(KeyCode key) const { return Bit(up_, key); }

// phase selects the query: 0 held, 1 went down this frame, 2 went up this frame. An unknown name
// reads as false and is logged only the first time; the "key:" prefix keeps it apart from axis
// names in the shared set.
bool InputSystem::KeyByName(std::string_view name, int phase) {
    auto key = ParseKeyName(name);
    if (!key) {
        const std::string n(name);
        if (warnedNames_.insert("key:" + n).second) Debug::LogError("Input key named '" + n + "' is unknown.");
        return false;
    }
    return phase == 0 ? GetKey(*key) : (phase == 1 ? GetKeyDown(*key) : GetKeyUp(*key));
}

bool InputSystem::GetKey(std::string_view name) { return KeyByName(name, 0); }
bool InputSystem::GetKeyDown(std::string_view name) { return KeyByName(name, 1); }
bool InputSystem::GetKeyUp(std::string_view name) { return KeyByName(name, 2); }

void InputSystem::WarnUnknownAxis(std::string_view name) {
    const std::string n(name);
    if (warnedNames_.insert("axis:" + n).second) Debug::LogError("Input axis " + n + " is not set up.");
}

float InputSystem::GetAxis(std::string_view name) {
    // An override wins over the computed value, and also over the unknown-axis warning. Testing
    // for an empty map first avoids building a string on every query.
    if (!overrides_.empty())
        if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
    auto v = axes_.Value(name);
    if (!v) WarnUnknownAxis(name);
    return v.value_or(0.0f);
}

float InputSystem::GetAxisRaw(std::string_view name) {
    if (!overrides_.empty())
        if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
    auto v = axes_.RawValue(name);
    if (!v) WarnUnknownAxis(name);
    return v.value_or(0.0f);
}

bool InputSystem::GetButton(std::string_view name) {
    auto b = axes_.Button(name, Reader(), 0);
    if (!b) WarnUnknownAxis(name);
    return b.value_or(false);
}

bool InputSystem::GetButtonDown(std::string_view name) {
    auto b = axes_.Button(name, Reader(), 1);
    if (!b) WarnUnknownAxis(name);
    return b.value_or(false);
}

bool InputSystem::GetButtonUp(std::string_view name) {
    auto b = axes_.Button(name, Reader(), 2);
    if (!b) WarnUnknownAxis(name);
    return b.value_or(false);
}

// Takes effect at once and leaves the queue alone. A key that was held now reads as up without an
// up edge, its later release does nothing, and its next press gives a new down edge.
void InputSystem::ResetInputAxes() {
    axes_.Reset();
    held_.reset();
    down_.reset();
    up_.reset();
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(touchCount()) + " touches).");
        return Touch{};
    }
    return touch_.touches()[static_cast<std::size_t>(index)];
}

float InputSystem::joystickAxis(int joystick, int axis) const {
    if (axis < 0 || axis >= GamepadAxis::Count) return 0;
    if (joystick >= 1 && joystick <= kJoysticks) return joystickAxes_[joystick - 1][axis];
    if (joystick != 0) return 0;
    // Joystick 0 means any pad: the reading of largest magnitude wins with its sign kept, so -0.8
    // beats 0.5. On a tie the lower-numbered pad wins.
    float best = 0;
    for (const auto& pad : joystickAxes_)
        if (std::fabs(pad[axis]) > std::fabs(best)) best = pad[axis];
    return best;
}

// Feeding ------------------------------------------------------------------------

void InputSystem::PressKey(KeyCode key) {
    // Rejected here because ApplyPending indexes the bitsets with the code unchecked.
    if (!InRange(key)) return;
    Pending p{Pending::Kind::Press};
    p.key = key;
    pending_.push_back(std::move(p));
}

void InputSystem::ReleaseKey(KeyCode key) {
    if (!InRange(key)) return;
    Pending p{Pending::Kind::Release};
    p.key = key;
    pending_.push_back(std::move(p));
}

// Both entries are queued together, but the release is put off by one frame, so the key reads as
// held for one whole frame.
void InputSystem::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void InputSystem::MoveMouseTo(Vector2 position) {
    Pending p{Pending::Kind::MouseTo};
    p.vec = position;
    pending_.push_back(std::move(p));
}

void InputSystem::MoveMouseBy(Vector2 delta) {
    Pending p{Pending::Kind::MouseBy};
    p.vec = delta;
    pending_.push_back(std::move(p));
}

void InputSystem::Scroll(Vector2 delta) {
    Pending p{Pending::Kind::Scroll};
    p.vec = delta;
    pending_.push_back(std::move(p));
}

void InputSystem::TypeText(std::string_view text) {
    Pending p{Pending::Kind::Text};
    p.text = std::string(text);
    pending_.push_back(std::move(p));
}

void InputSystem::SetJoystickAxis(int axis, float value, int joystick) {
    // Non-finite values are refused because a reading stays in place until it is replaced, and
    // would keep feeding the axes.
    if (axis < 0 || axis >= GamepadAxis::Count || joystick < 1 || joystick > kJoysticks || !std::isfinite(value)) {
        Debug::LogWarning("Input: joystick " + std::to_string(joystick) + " axis " + std::to_string(axis) +
                          " cannot take that reading; ignored.");
        return;
    }
    Pending p{Pending::Kind::Axis};
    p.joystick = joystick;
    p.axis = axis;
    p.value = value;
    pending_.push_back(std::move(p));
}

// Returns the 1-based joystick number, or 0 when no slot is free. An empty name marks a free slot
// and the first one is reused: with "A", "", "C" the new pad becomes joystick 2.
int InputSystem::ConnectJoystick(std::string name) {
    for (std::size_t i = 0; i < joystickNames_.size(); ++i)
        if (joystickNames_[i].empty()) {
            joystickNames_[i] = std::move(name);
            return static_cast<int>(i) + 1;
        }
    if (static_cast<int>(joystickNames_.size()) >= kJoysticks) {
        Debug::LogWarning("Input: no free joystick slot for '" + name + "'.");
        return 0;
    }
    joystickNames_.push_back(std::move(name));
    return static_cast<int>(joystickNames_.size());
}

void InputSystem::DisconnectJoystick(int joystick) {
    if (joystick < 1 || joystick > static_cast<int>(joystickNames_.size())) return;
    // The slot is emptied rather than erased so that the pads after it keep their numbers. The
    // axes are zeroed directly, since otherwise the last stick position would persist.
    joystickNames_[static_cast<std::size_t>(joystick - 1)].clear();
    joystickAxes_[static_cast<std::size_t>(joystick - 1)].fill(0.0f);
}

void InputSystem::BeginTouch(int fingerId, Vector2 position) {
    Pending p{Pending::Kind::Touch};
    p.touch = {TouchOp::Kind::Begin, fingerId, position};
    pending_.push_back(std::move(p));
}

void InputSystem::MoveTouch(int fingerId, Vector2 position) {
    Pending p{Pending::Kind::Touch};
    p.touch = {TouchOp::Kind::Move, fingerId, position};
    pending_.push_back(std::move(p));
}

void InputSystem::EndTouch(int fingerId) {
    Pending p{Pending::Kind::Touch};
    p.touch = {TouchOp::Kind::End, fingerId, {}};
    pending_.push_back(std::move(p));
}

void InputSystem::CancelTouch(int fingerId) {
    Pending p{Pending::Kind::Touch};
    p.touch = {TouchOp::Kind::Cancel, fingerId, {}};
    pending_.push_back(std::move(p));
}

// Merges the gesture frame by frame with those still playing, starting at the next AdvanceFrame.
// With 2 frames left and a new gesture of 5, the queue grows to 5 and the first 2 carry both.
// Simultaneous gestures need different finger ids to stay distinct.
void InputSystem::PlayGesture(const TouchGesture& gesture) {
    const auto& frames = gesture.frames();
    if (gestureFrames_.size() < frames.size()) gestureFrames_.resize(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        gestureFrames_[i].insert(gestureFrames_[i].end(), frames[i].begin(), frames[i].end());
}

// Queued like other input, so it acts after everything fed before it.
void InputSystem::ReleaseAll() { pending_.push_back(Pending{Pending::Kind::ReleaseAll}); }

}  // namespace engine
