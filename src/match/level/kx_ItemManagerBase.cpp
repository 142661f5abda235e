/*
 * Finds the scene's item manager on request and keeps it per thread, searching again while the
 * reference is empty.
 */
#include "match/level/kx_ItemManagerBase.h"

#include "platform/core/Engine.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ItemManagerBase> t_instance;
}

kx_ItemManagerBase* kx_ItemManagerBase::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_ItemManagerBase>();
    return t_instance.get();
}

}  // namespace Vantor
