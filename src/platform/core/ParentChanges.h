#pragma once
// A count of the parent changes made by the clients of this thread, so that
// what depends on a chain of parents can tell "none changed since" without
// walking it. Clients sharing a thread share the count: a change in one only
// makes the others look again.

#include <cstdint>

namespace engine {

std::uint64_t ParentChanges();

}  // namespace engine
