/*
 * Finds the screens used at a round's end: one through a scene lookup cached per thread, the other
 * by casting the HUD's resume screen.
 */
#include "match/flow/MatchScreens.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoundFinishScreenBase> t_roundFinish;
}

kx_RoundFinishScreenBase* kx_RoundFinishScreenBase::Instance() { return FindCachedInScene(t_roundFinish); }

IVantorResumeScreen* IVantorResumeScreen::Find() {
    kx_UIReferences* hud = kx_UIReferences::Instance();
    return hud ? dynamic_cast<IVantorResumeScreen*>(hud->ResumeScreen.get()) : nullptr;
}

}  // namespace Vantor
