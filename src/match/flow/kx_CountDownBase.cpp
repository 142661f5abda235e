/*
 * Finds the scene's countdown through a cached lookup, with one cached reference per thread.
 */
#include "match/flow/kx_CountDownBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_CountDownBase> t_instance;
}

kx_CountDownBase* kx_CountDownBase::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
