// The facade's local-player paths that run through the match: the game manager's hub of the
// local player, its camera ray, and suicide with the room menu's leaving.
#include "foundation/config/CompetitiveStaticData.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

// Null when there is no game manager or it holds no local player, so callers must check the result
// each time.
kx_PlayerReferences* kx_Vantor::LocalPlayerReferences() {
    kx_GameManager* gm = kx_GameManager::Instance();
    return gm ? gm->LocalPlayerReferences.get() : nullptr;
}

// Returns 0 when there is no player or camera ray; the detection is then not stored for later.
std::uint8_t kx_Vantor::LocalPlayer::AddCameraRayDetection(const DetecableInfo& info) {
    kx_PlayerReferences* hub = LocalPlayerReferences();
    kx_CameraRayBase* ray = hub ? hub->cameraRay.get() : nullptr;
    return ray ? ray->AddTrigger(info) : 0;
}

void kx_Vantor::LocalPlayer::RemoveCameraDetection(const DetecableInfo& info) {
    kx_PlayerReferences* hub = LocalPlayerReferences();
    if (kx_CameraRayBase* ray = hub ? hub->cameraRay.get() : nullptr) ray->RemoveTrigger(info);
}

// True means the suicide took place, even if it also led to leaving the room; false means nothing
// was changed here.
bool kx_Vantor::LocalPlayer::Suicide(bool increaseWarnings) {
    if (!kx_RoomNetwork::InRoom()) return false;
    kx_PlayerReferences* hub = LocalPlayerReferences();
    kx_PlayerHealthManagerBase* health = hub ? hub->playerHealthManager.get() : nullptr;
    if (!health || !health->Suicide()) return false;
    kx_UtilityHelper::LockCursor(true);
    if (increaseWarnings) ++kx_GameManager::SuicideCount;
    const kx_GameData* data = kx_GameData::Instance();
    // The limit itself is still allowed: with 3, the third counted suicide returns below and the
    // fourth leaves the room. With increaseWarnings false the count stays as it is but is still
    // compared.
    const int limit = data ? data->maxSuicideAttempts : 3;
    if (kx_GameManager::SuicideCount <= limit) return true;
    SetIsAlive(false);
    // Undoes the lock from above, because the player is heading out of the match and needs the
    // cursor.
    kx_UtilityHelper::LockCursor(false);
    engine::PlayerPrefs::SetInt("MaxSuicide", 1);
    CompetitiveStaticData::OnLeftRoom();
    // The room menu handles the leaving when there is one; otherwise the network is told directly,
    // so the player leaves either way.
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance())
        menu->LeaveRoom(true);
    else
        kx_RoomNetwork::LeaveRoom();
    return true;
}

}  // namespace Vantor
