#include "match/flow/kx_MatchTimeManagerBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_MatchTimeManagerBase> t_instance;
}

kx_MatchTimeManagerBase* kx_MatchTimeManagerBase::Instance() { return FindCachedInScene(t_instance); }

bool kx_MatchTimeManagerBase::HaveTimeStarted() {
    const kx_MatchTimeManagerBase* timer = Instance();
    return timer && timer->TimeState() == RoomTimeState::Started;
}

}  // namespace Vantor
