/*
 * Stateless helpers around engine calls, apart from two per-thread flags: one suspends cursor
 * changes, the other tells phone from desktop. LockCursor reads both, and the remaining functions
 * work only from their arguments or the current scene loader.
 */
#include "foundation/net/kx_UtilityHelper.h"

#include "foundation/net/VantorPlayer.h"
#include "foundation/scenes/kx_SceneLoaderBase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/app/Display.h"
#include "platform/web/WebRequest.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

thread_local bool kx_UtilityHelper::BlockCursorForUser = false;
thread_local bool kx_UtilityHelper::isMobile = true;

void kx_UtilityHelper::LockCursor(bool lock) {
    // While the flag is set, unlock requests are ignored as well as lock requests, so the cursor
    // stays as it was.
    if (BlockCursorForUser) return;
    engine::Cursor::SetVisible(!lock);
    // A phone has no cursor to capture; on a desktop a locked cursor turns the view.
    engine::Cursor::SetLockState(!isMobile && lock ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}

float kx_UtilityHelper::Distance(const engine::Vector3& a, const engine::Vector3& b) { return engine::Vector3::Distance(a, b); }

int kx_UtilityHelper::GetSortPlayerByKills(const std::shared_ptr<VantorPlayer>& player1,
                                           const std::shared_ptr<VantorPlayer>& player2) {
    if (!player1 || !player2) return 0;
    const engine::net::NetValue k1 = player1->GetPlayerPropertie("Kills", {});
    const engine::net::NetValue k2 = player2->GetPlayerPropertie("Kills", {});
    // The empty default passed above holds no int32, so a missing property ends here, as does one
    // of another type. The check also guards the dereferences below.
    if (!k1.Is<std::int32_t>() || !k2.Is<std::int32_t>()) return 0;
    // With 3 kills for player1 and 7 for player2 the result is 4, and a positive value puts
    // player2 first. Equal kills give 0, the same answer as missing data.
    return *k2.Get<std::int32_t>() - *k1.Get<std::int32_t>();
}

// Through the loading screen when the game data names a scene loader, else directly.
void kx_UtilityHelper::LoadLevel(const std::string& scene) {
    // The loader takes over the whole load; returning afterwards keeps the scene from being loaded
    // a second time.
    if (auto* loader = Internal::BaseClass::kx_SceneLoaderBase::Instance()) {
        loader->LoadScene(scene, engine::LoadSceneMode::Single);
        return;
    }
    engine::SceneManager::LoadScene(scene);
}

bool kx_UtilityHelper::IsNetworkError(const engine::WebRequest& request) {
    const engine::WebResult r = request.result();
    return r == engine::WebResult::ConnectionError || r == engine::WebResult::ProtocolError ||
           r == engine::WebResult::DataProcessingError;
}

bool kx_UtilityHelper::IsPlaying(const engine::Animator& animator) {
    // Only layer 0 is looked at. A time of exactly 1.0 still counts as playing, while 1.01 counts
    // only during a transition.
    return animator.GetCurrentAnimatorStateInfo(0).normalizedTime <= 1.0f || animator.IsInTransition(0);
}

}  // namespace Vantor
