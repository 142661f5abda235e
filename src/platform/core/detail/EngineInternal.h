#pragma once
// Shared by the engine's own source files: the records of routines and
// delayed calls.

#include <cstdint>
#include <string>

#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"

namespace engine {

struct Engine::RoutineEntry {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;  // null once stopped; identity only
    std::string name;
    Routine::Handle handle;
    std::uint64_t parent = 0;
    bool cancelled = false;
    bool running = false;
    bool finished = false;
    // The wait this routine is counted under in the engine's per-phase counts
    // (end of frame, fixed step); None when it is counted under neither.
    WaitKind counted = WaitKind::None;
    // The wait it set when it last suspended, kept here so the update pass
    // reads it without touching the routine's frame (the predicate of a
    // condition stays there), and the entry of the nested routine it waits
    // for (null once that entry is gone).
    WaitKind waitKind = WaitKind::None;
    std::int64_t waitFrame = 0;
    double waitUntil = 0;
    RoutineEntry* child = nullptr;
};

struct Engine::InvokeEntry {
    Behaviour* owner = nullptr;  // null once cancelled; identity only
    std::string name;
    double due = 0;
    float period = -1;
    bool dead = false;
};

namespace detail {

inline Behaviour* AsBehaviour(Component* c) { return ComponentCast<Behaviour>(c); }

// While a scene is unloaded (or the engine torn down) its roots are destroyed
// one after another: each leaves the scene's list at the end of the round in
// one sweep, instead of one search and shift of the list per root.
inline thread_local Scene* tSceneUnloading = nullptr;

class UnloadingScene {
public:
    explicit UnloadingScene(Scene* scene) : previous_(tSceneUnloading) { tSceneUnloading = scene; }
    ~UnloadingScene() { tSceneUnloading = previous_; }
    UnloadingScene(const UnloadingScene&) = delete;
    UnloadingScene& operator=(const UnloadingScene&) = delete;

private:
    Scene* previous_;
};

}  // namespace detail
}  // namespace engine
