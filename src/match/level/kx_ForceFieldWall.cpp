/*
 * Lets one team pass by making the local player's body ignore the wall's colliders, while the wall
 * stays solid for everybody else. Start may switch the whole object off depending on the game
 * mode. Otherwise each local spawn leads to OnLocalSpawn, which compares teams and sets the
 * exemption.
 */
#include "match/level/kx_ForceFieldWall.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/core/GameObject.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

void kx_ForceFieldWall::Start() {
    if (!disableOnFFAModes) return;
    // The room settings' mode, else the room's own properties.
    GameMode mode;
    // A room whose mode is missing or can't be parsed counts as FFA. With neither settings nor a
    // room the mode is unknown, and the wall stays as it is.
    if (const kx_RoomSettings* settings = kx_RoomSettings::Instance()) mode = settings->CurrentGameMode();
    else if (kx_RoomNetwork::InRoom())
        mode = ParseGameMode(kx_RoomNetwork::GetRoomProperties().ValueOr<std::string>(PropertiesKeys::GameMode, ""))
                   .value_or(GameMode::FFA);
    else return;
    if (kx_NetworkHelper::IsOneTeam(mode)) gameObject()->SetActive(false);
}

void kx_ForceFieldWall::OnEnable() {
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
}

void kx_ForceFieldWall::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
    spawnId_ = 0;
}

// Runs on each local spawn, so the exemption is applied again for the player object of that spawn.
// Players of another team are left untouched and keep colliding.
void kx_ForceFieldWall::OnLocalSpawn() {
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    if (!local) return;
    // The player's own team is read when its object starts, after the spawn: the spawning team until then.
    const Team team = local->PlayerTeam() != Team::None ? local->PlayerTeam() : kx_Vantor::LocalPlayer::Team;
    if (team != allowedTeam) return;
    // Empty references in the configured list are skipped, so the player's code receives no null
    // colliders.
    std::vector<engine::Collider*> list;
    for (const auto& c : colliders)
        if (c) list.push_back(c.get());
    local->IgnoreColliders(list, true);
}

}  // namespace Vantor
