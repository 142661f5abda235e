/*
 * Announces itself to the game manager on waking and then supplies the template name for a team.
 */
#include "match/flow/kx_OverridePlayerPrefab.h"

#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"

namespace Vantor {

void kx_OverridePlayerPrefab::Awake() {
    // Without a manager at this moment nothing is registered, and there is no later attempt.
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->OverridePlayerPrefab = this;
}

std::string kx_OverridePlayerPrefab::GetPlayerForTeam(Team team) const {
    const bool second = team == Team::Team2;
    const std::string& own = second ? Team2Player : Team1Player;
    if (!own.empty()) return own;
    const kx_GameData* data = kx_GameData::Instance();
    // An empty name tells the caller that neither the map nor the game data has a template.
    if (!data) return {};
    return second ? data->Player2 : data->Player1;
}

}  // namespace Vantor
