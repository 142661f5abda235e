#pragma once
// The components of the demo scenes: small pieces that exercise the engine
// (per-frame updates, routines, delayed calls, destroys, scene loads) and say
// what they do in the log.

#include <cstdint>

#include "platform/core/Engine.h"

namespace content::demo {

// Kept across scenes. Counts the runs in the preferences, then after a few
// seconds loads the arena asynchronously, holding it at 90 % for a frame.
class DemoDirector : public engine::Behaviour {
public:
    static constexpr float kArenaDelay = 5.0f;
    void Awake() override;
    void Start() override;
    void Update() override { ++frames_; }
    void OnApplicationQuit() override;

private:
    engine::Routine LoadArena();
    std::int64_t frames_ = 0;
};

// Turns at a steady rate and reports its heading every second (a repeating delayed call).
class Spinner : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    void Awake() override;
    void Start() override { InvokeRepeating("Report", 1.0f, 1.0f); }
    void Update() override;
    void OnDestroy() override;

private:
    int reports_ = 0;
};

// Counts down in a routine, one step a second.
class Countdown : public engine::Behaviour {
public:
    int from = 3;
    void Start() override { StartCoroutine(Run(), "Countdown"); }

private:
    engine::Routine Run();
};

// Destroys its own object after a delay.
class Ephemeral : public engine::Behaviour {
public:
    float lifetime = 2.5f;
    void Start() override { engine::Destroy(gameObject(), lifetime); }
    void OnDestroy() override;
};

// Bobs up and down around where it was placed.
class Bobber : public engine::Behaviour {
public:
    float height = 0.25f;
    void Start() override;
    void Update() override;

private:
    float baseY_ = 0.0f;
};

}  // namespace content::demo
