#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillFeedBase> t_instance;
}

kx_KillFeedBase* kx_KillFeedBase::Instance() {
    return FindCachedInScene(t_instance);
}

}  // namespace Vantor
