/*
 * Looks up the round-finish screen through a per-thread cached reference and the end-of-match
 * screen by raising a HUD event and casting the answer.
 */
#include "match/flow/MatchScreens.h"

#include "foundation/events/kx_HudEvents.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoundFinishScreenBase> t_roundFinish;
}

kx_RoundFinishScreenBase* kx_RoundFinishScreenBase::Instance() { return FindCachedInScene(t_roundFinish); }

IVantorResumeScreen* IVantorResumeScreen::Find() {
    return dynamic_cast<IVantorResumeScreen*>(kx_HudEvents::askResumeScreen.Raise());
}

}  // namespace Vantor
