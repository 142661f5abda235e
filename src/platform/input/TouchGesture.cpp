/*
 * Builds touch scripts as a list of frames, each holding the finger events that happen together.
 * Ready-made gestures are composed from small builders that append frames and return the object
 * for chaining. With instead merges a second script into the existing frames, adding new ones only
 * when the other script is longer.
 */
#include "platform/input/TouchGesture.h"

#include <algorithm>

namespace engine {

TouchGesture TouchGesture::Tap(int fingerId, Vector2 at) {
    TouchGesture g;
    g.Begin(fingerId, at).End(fingerId);
    return g;
}

// A gap of 2 gives six frames: down, up, two empty, down, up.
TouchGesture TouchGesture::DoubleTap(int fingerId, Vector2 at, int gapFrames) {
    TouchGesture g = Tap(fingerId, at);
    g.Wait(gapFrames).Then(Tap(fingerId, at));
    return g;
}

TouchGesture TouchGesture::Swipe(int fingerId, Vector2 from, Vector2 to, int steps) {
    TouchGesture g;
    g.Begin(fingerId, from);
    // With zero or negative steps one move is still made, so the finger reaches the end point
    // before it lifts.
    const int n = std::max(steps, 1);
    // Starts at 1 because Begin already placed the finger at the start; four steps give 0.25, 0.5,
    // 0.75 and 1.
    for (int i = 1; i <= n; ++i) g.MoveTo(fingerId, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / n));
    g.End(fingerId);
    return g;
}

TouchGesture TouchGesture::Hold(int fingerId, Vector2 at, int frames) {
    TouchGesture g;
    g.Begin(fingerId, at).Wait(frames).End(fingerId);
    return g;
}

TouchGesture& TouchGesture::Begin(int fingerId, Vector2 at) {
    frames_.push_back({TouchOp{TouchOp::Kind::Begin, fingerId, at}});
    return *this;
}

TouchGesture& TouchGesture::MoveTo(int fingerId, Vector2 to) {
    frames_.push_back({TouchOp{TouchOp::Kind::Move, fingerId, to}});
    return *this;
}

TouchGesture& TouchGesture::End(int fingerId) {
    frames_.push_back({TouchOp{TouchOp::Kind::End, fingerId, {}}});
    return *this;
}

TouchGesture& TouchGesture::Cancel(int fingerId) {
    frames_.push_back({TouchOp{TouchOp::Kind::Cancel, fingerId, {}}});
    return *this;
}

// Zero or a negative count adds nothing.
TouchGesture& TouchGesture::Wait(int frames) {
    for (int i = 0; i < frames; ++i) frames_.emplace_back();
    return *this;
}

TouchGesture& TouchGesture::Then(const TouchGesture& next) {
    frames_.insert(frames_.end(), next.frames_.begin(), next.frames_.end());
    return *this;
}

TouchGesture& TouchGesture::With(const TouchGesture& other) {
    // Pads this script so each frame of the other has a partner; within a shared frame, this
    // script's events come first.
    if (frames_.size() < other.frames_.size()) frames_.resize(other.frames_.size());
    for (std::size_t i = 0; i < other.frames_.size(); ++i)
        frames_[i].insert(frames_[i].end(), other.frames_[i].begin(), other.frames_[i].end());
    return *this;
}

}  // namespace engine
