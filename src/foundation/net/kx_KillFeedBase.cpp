#include "foundation/net/kx_KillFeedBase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillFeedBase> t_instance;
}

kx_KillFeedBase* kx_KillFeedBase::Instance() {
    if (auto* live = t_instance.get(); live && !live->isDestroying()) return live;
    t_instance = engine::FindObjectOfType<kx_KillFeedBase>(true);
    return t_instance.get();
}

}  // namespace Vantor
