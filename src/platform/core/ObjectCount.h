#pragma once
// How many engine objects (game objects and components) the current thread
// has created so far. A search for a kind of component that found none stays
// true until this number moves: nothing new can be found without a creation.

#include <cstdint>

namespace engine {

std::uint64_t ObjectsCreatedSoFar();

}  // namespace engine
