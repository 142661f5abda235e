/*
 * Sets up the final scoreboard the first time the object is enabled. It hands one table or a pair
 * of tables to the scoreboard manager, gives each its team, and then asks the manager to update
 * them all. The isInit flag makes later enables do nothing, so the second table is created once.
 */
#include "match/endscreen/kx_GMScoreboard.h"

#include "match/hud/kx_GraphicTeamColor.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "platform/core/Templates.h"

namespace Vantor::Addon::GameResumePro {

namespace {

// The table's team: its first team-colour component and, for the kit's table, its own team.
void SetTeam(kx_PlayerScoreboardTableBase* table, Team team) {
    if (!table) return;
    if (auto* colour = table->GetComponentInChildren<kx_GraphicTeamColor>(true)) {
        colour->team = team;
        colour->Apply();
    }
    if (auto* kitTable = dynamic_cast<kx_PlayerScoreboardTable*>(table)) kitTable->team = team;
}

}  // namespace

void kx_GMScoreboard::OnEnable() {
    if (isInit) return;
    kx_PlayerScoreboard* manager = scoreboardManager.get();
    kx_PlayerScoreboardTableBase* table = scoreboardTemplate.get();
    // Returning before isInit is set lets a later enable try again once both references exist.
    if (!manager || !table) return;
    if (isOneTeamMode()) {
        manager->OneTeamScoreboard = table;
        SetTeam(table, Team::All);
    } else {
        engine::Transform* parent = table->transform()->parent();
        engine::GameObject* copy =
            engine::Templates::Has(tableTemplate) ? engine::Templates::Instantiate(tableTemplate, parent) : nullptr;
        // Without a usable template this stays null; SetTeam ignores null, and the pair then holds
        // an empty second entry.
        kx_PlayerScoreboardTableBase* second = copy ? copy->GetComponent<kx_PlayerScoreboardTableBase>() : nullptr;
        SetTeam(second, Team::Team2);
        manager->TwoTeamScoreboards = {engine::Ref<kx_PlayerScoreboardTableBase>(table),
                                       engine::Ref<kx_PlayerScoreboardTableBase>(second)};
        SetTeam(table, Team::Team1);
    }
    manager->ForceUpdateAll();
    isInit = true;
}

}  // namespace Vantor::Addon::GameResumePro
