#pragma once
// The scene singletons' look-up: the cached instance while it lives, else the
// first one found by a search of the loaded scenes (inactive ones included).

#include "platform/core/Engine.h"

namespace Vantor {

template <class T>
T* FindCachedInScene(engine::Ref<T>& cache) {
    if (T* live = cache.get(); live && !live->isDestroying()) return live;
    cache = engine::FindObjectOfType<T>(true);
    T* found = cache.get();
    return found && !found->isDestroying() ? found : nullptr;
}

}  // namespace Vantor
