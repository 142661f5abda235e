#pragma once
// The scene singletons' look-up: the cached instance while it lives, else the
// first one found by a search of the loaded scenes (inactive ones included).
// A search that found none is not repeated in that client until something new
// was created (a missing singleton asked for on every shot cost a scene search
// each), or, given a count of its own kind made so far, until one was made.

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/ObjectCount.h"

namespace Vantor {

template <class T>
T* FindCachedInScene(engine::Ref<T>& cache, std::uint64_t (*madeSoFar)() = engine::ObjectsCreatedSoFar) {
    if (T* live = cache.get(); live && !live->isDestroying()) return live;
    thread_local const engine::Engine* missedIn = nullptr;
    thread_local std::uint64_t missedAt = 0;
    const engine::Engine* client = &engine::Engine::Current();
    const std::uint64_t created = madeSoFar();
    if (missedIn == client && missedAt == created) return nullptr;
    cache = engine::FindObjectOfType<T>(true);
    T* found = cache.get();
    if (found && !found->isDestroying()) return found;
    missedIn = client;
    missedAt = created;
    return nullptr;
}

}  // namespace Vantor
