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
};

struct Engine::InvokeEntry {
    Behaviour* owner = nullptr;  // null once cancelled; identity only
    std::string name;
    double due = 0;
    float period = -1;
    bool dead = false;
};

namespace detail {

inline Behaviour* AsBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }

}  // namespace detail
}  // namespace engine
