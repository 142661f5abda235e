/*
 * Turns a team into something to spawn: a player placed in the match, or the template name for a
 * bot. The player path hands an offline match over to the game manager whole, and otherwise picks
 * position and template itself before asking the manager for the instance. The bot path asks the
 * selector's asset first and falls back to the game data.
 */
#include "accounts/lobby/kx_PlayerSelector.h"

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_PlayerSelector> t_instance;
}

kx_PlayerSelector* kx_PlayerSelector::Instance() { return FindCachedInScene(t_instance); }

bool kx_PlayerSelector::InMatch() { return false; }

void kx_PlayerSelector::SpawnPreSelectedPlayer(Team team) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    if (kx_RoomNetwork::OfflineMode()) {
        manager->SpawnPlayerModel(team);
        return;
    }
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance())
        spawns->GetPlayerSpawnPosition(team, position, rotation);
    const kx_GameData* data = kx_GameData::Instance();
    // Only Team2 gets Player2; every other value, including one for a match without teams, gets
    // Player1.
    const std::string playerTemplate = data ? (team == Team::Team2 ? data->Player2 : data->Player1) : std::string();
    // A failed spawn stops here, so the first spawn isn't marked as done and the crosshair isn't
    // turned on for a player that doesn't exist.
    if (!manager->InstancePlayer(playerTemplate, position, rotation, team)) return;
    manager->AfterSpawnSetup(false);
    manager->FirstSpawnDone(true);
    ShowCrosshair(true);
}

std::string kx_PlayerSelector::GetBotForTeam(Team team) {
    if (const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance(); data && data->RandomizeBots) {
        // An empty draw means the list has no entries or the draws hit unset slots, so it falls
        // through to the fixed template.
        std::string drawn = data->GetRandomBotForTeam(team);
        if (!drawn.empty()) return drawn;
    }
    const kx_GameData* game = kx_GameData::Instance();
    if (!game) return {};
    return team == Team::Team2 ? game->BotTeam2 : game->BotTeam1;
}

bool kx_PlayerSelector::TrySpawnSelectedPlayer(Team team) {
    SpawnPreSelectedPlayer(team);
    return true;
}

}  // namespace Vantor
