/*
 * Tells whether an action is held, went down or went up by asking its primary and its alternative
 * input. Keys are passed straight to the engine, which knows their edges; for an axis, Sample
 * keeps the last two readings and the edge comes from comparing them.
 */
#include "player/input/ButtonData.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Vantor::InputManager {

bool ButtonData::isAxisTrue(const std::string& axisName) const {
    if (axisName.empty()) return false;
    return engine::Input::GetAxisRaw(axisName) == AxisValue;
}

void ButtonData::Sample(AxisEdge& edge, bool reading) {
    const std::int64_t frame = engine::Time::frameCount();
    // A second question in the same frame must not shift the readings, or the edge would be lost
    // for the later caller. An axis off in frame 10 and on in frame 11 gives previous false and
    // current true, so it went down; asked again in frame 12, both are true and there is no edge.
    if (edge.frame == frame) return;
    edge.previous = edge.current;
    edge.current = reading;
    edge.frame = frame;
}

ButtonData::AxisEdge& ButtonData::EdgeOf(bool primary) { return primary ? primaryEdge_ : alternativeEdge_; }

bool ButtonData::Held(bool primary) {
    const bool isAxis = primary ? PrimaryIsAxis : AlternativeIsAxis;
    if (!isAxis) return engine::Input::GetKey(primary ? PrimaryKey : AlternativeKey);
    AxisEdge& edge = EdgeOf(primary);
    Sample(edge, isAxisTrue(primary ? PrimaryAxis : AlternativeAxis));
    return edge.current;
}

bool ButtonData::WentDown(bool primary) {
    const bool isAxis = primary ? PrimaryIsAxis : AlternativeIsAxis;
    if (!isAxis) return engine::Input::GetKeyDown(primary ? PrimaryKey : AlternativeKey);
    AxisEdge& edge = EdgeOf(primary);
    Sample(edge, isAxisTrue(primary ? PrimaryAxis : AlternativeAxis));
    return edge.current && !edge.previous;
}

bool ButtonData::WentUp(bool primary) {
    const bool isAxis = primary ? PrimaryIsAxis : AlternativeIsAxis;
    if (!isAxis) return engine::Input::GetKeyUp(primary ? PrimaryKey : AlternativeKey);
    AxisEdge& edge = EdgeOf(primary);
    Sample(edge, isAxisTrue(primary ? PrimaryAxis : AlternativeAxis));
    return !edge.current && edge.previous;
}

bool ButtonData::isButton() {
    const bool primary = Held(true);
    // Both inputs are asked before the "or", so the alternative axis is sampled even while the
    // primary one is held.
    const bool alternative = Held(false);
    return primary || alternative;
}

bool ButtonData::isButtonDown() {
    const bool primary = WentDown(true);
    // Follows the level and not the edge, so it stays 1 on later calls while the axis is held.
    if (PrimaryIsAxis) downState = primaryEdge_.current ? 1 : 0;
    const bool alternative = WentDown(false);
    return primary || alternative;
}

bool ButtonData::isButtonUp() {
    const bool primary = WentUp(true);
    if (primary) downState = 0;
    const bool alternative = WentUp(false);
    return primary || alternative;
}

std::string ButtonData::GetInputName() const {
    if (PrimaryIsAxis) return PrimaryAxis;
    return engine::KeyCodeName(PrimaryKey);
}

}  // namespace Vantor::InputManager
