#pragma once
// Shared by the engine's own source files: the records of routines and
// delayed calls, and the guard around each call into game code.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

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
};

struct Engine::InvokeEntry {
    Behaviour* owner = nullptr;  // null once cancelled; identity only
    std::string name;
    double due = 0;
    float period = -1;
    bool dead = false;
};

namespace detail {

// Counts objects and components freed; a hook that threw after destroying
// something may have freed its own object, whose name is then not read.
extern thread_local std::uint64_t tFreed;

// Runs one hook of game code; a throwing hook is logged and the frame goes on.
template <class F>
void Guarded(const char* hook, const Object* who, F&& fn) {
    const std::uint64_t freedBefore = tFreed;
    auto whoName = [&] { return who && tFreed == freedBefore ? who->name() : std::string("?"); };
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Exception in {0} of '{1}': {2}", hook, whoName(), e.what());
    } catch (...) {
        Debug::LogErrorFormat("Exception in {0} of '{1}'", hook, whoName());
    }
}

inline Behaviour* AsBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }

}  // namespace detail
}  // namespace engine
