#pragma once
// A scripted touch sequence, frame by frame: what fingers go down, move, lift
// or are cancelled in each frame. Played through InputSystem::PlayGesture, one
// frame of the script per engine frame.

#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

struct TouchOp {
    enum class Kind { Begin, Move, End, Cancel };
    Kind kind = Kind::Begin;
    int fingerId = 0;
    Vector2 position;
};

class TouchGesture {
public:
    using Frame = std::vector<TouchOp>;

    // Finger down at `at` in the first frame, up in the next.
    static TouchGesture Tap(int fingerId, Vector2 at);
    // Two taps at the same place with `gapFrames` empty frames between them.
    static TouchGesture DoubleTap(int fingerId, Vector2 at, int gapFrames = 2);
    // Down at `from`, `steps` frames moving in equal steps to `to`, then up.
    static TouchGesture Swipe(int fingerId, Vector2 from, Vector2 to, int steps);
    // Down at `at`, held still for `frames` frames, then up.
    static TouchGesture Hold(int fingerId, Vector2 at, int frames);

    // Builders for custom scripts: each call adds one new frame.
    TouchGesture& Begin(int fingerId, Vector2 at);
    TouchGesture& MoveTo(int fingerId, Vector2 to);
    TouchGesture& End(int fingerId);
    TouchGesture& Cancel(int fingerId);
    // Frames in which nothing new happens (touches down stay stationary).
    TouchGesture& Wait(int frames);
    // Appends another gesture after this one.
    TouchGesture& Then(const TouchGesture& next);
    // Plays another gesture at the same time, frame for frame.
    TouchGesture& With(const TouchGesture& other);

    const std::vector<Frame>& frames() const { return frames_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }

private:
    std::vector<Frame> frames_;
};

}  // namespace engine
