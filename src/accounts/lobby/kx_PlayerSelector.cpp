/*
 * Turns a team's spawn request into a player, either at once or after the player has picked an
 * operator from a panel. TrySpawnSelectedPlayer makes that decision; a pick comes back through
 * SelectPlayer, which stores the operator so that later respawns skip the panel. Operator spawns
 * meet in SpawnSelectedPlayer, which falls back to the game manager's team model when the operator
 * cannot be used. Bot templates are chosen here too, independently of the panel.
 */
#include "accounts/lobby/kx_PlayerSelector.h"

#include <cstdint>

#include "accounts/lobby/kx_PlayerSelectorUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/kx_GameManager.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace Vantor::Addon::PlayerSelector {

namespace {
thread_local engine::Ref<kx_PlayerSelector> t_instance;
// Offline no selector exists and every local death asks for one: a look-up
// that found none is not repeated in that client until a selector was made.
thread_local std::uint64_t t_selectorsMade = 0;
std::uint64_t SelectorsMade() { return t_selectorsMade; }
}  // namespace

kx_PlayerSelector::kx_PlayerSelector() { ++t_selectorsMade; }

bool kx_PlayerSelector::IsSpectatorMode() { return kx_GameManager::IsSpectating(); }

kx_PlayerSelector* kx_PlayerSelector::Instance() {
    if (IsSpectatorMode()) return nullptr;
    if (kx_PlayerSelector* found = FindCachedInScene(t_instance, SelectorsMade)) return found;
    kx_GameManager* manager = kx_GameManager::Instance();
    // These tests come before InitInMatchUI because that call may create a panel, which must not
    // appear in the lobby mode or the tutorial.
    if (!manager || !InMatch() || manager->GetGameModeUpdated() == GameMode::Tutorial) return nullptr;
    // Storing the result lets the next call find it through the cache. It is null when the data
    // names no usable template.
    t_instance = kx_PlayerSelectorData::InitInMatchUI();
    return t_instance.get();
}

bool kx_PlayerSelector::InMatch() {
    const kx_PlayerSelectorData* data = Data();
    return data && data->PlayerSelectorMode == kx_PlayerSelectorData::PSType::InMatch;
}

bool kx_PlayerSelector::TrySpawnSelectedPlayer(Team team) {
    if (InMatch()) {
        // isSelected stays true across a team change, so isChangeOfTeam is needed to bring the
        // panel back. The false result tells the caller that nobody has spawned yet.
        if (!isSelected || isChangeOfTeam) {
            OpenSelection(team);
            return false;
        }
        SpawnSelected(team);
        return true;
    }
    SpawnPreSelectedPlayer(team);
    return true;
}

void kx_PlayerSelector::SpawnPreSelectedPlayer(Team team) {
    const kx_PlayerSelectorData* data = Data();
    if (!data || data->AllPlayers.empty()) {
        // No operators: the team's default player template.
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SpawnPlayerModel(team);
        return;
    }
    // For None or All the operator is that of the favourite team, while the spawn itself still
    // uses `team`.
    SpawnSelectedPlayer(data->GetSelectedPlayerFromTeam(team), team);
}

void kx_PlayerSelector::SpawnSelected(Team team) {
    ContainActive(false);
    if (InMatch()) {
        // The in-match path spawns for SelectTeam, which OpenSelection stored along with the
        // panel; `team` serves the lobby path only.
        SpawnSelectedPlayer(Info, SelectTeam);
        return;
    }
    SpawnPreSelectedPlayer(team);
}

void kx_PlayerSelector::SpawnSelectedPlayer(const kx_PlayerSelectorInfo& info, Team team) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    // Tested before the template, so an offline spawn never depends on the operator's model.
    if (kx_RoomNetwork::OfflineMode()) {
        manager->SpawnPlayerModel(team);
        return;
    }
    if (!engine::Templates::Has(info.ModelTemplate)) {
        // An operator without a usable model must not leave the player unspawned.
        engine::Debug::LogWarning("The operator " + info.Name + " has no player template \"" + info.ModelTemplate +
                                  "\"; the team's default model spawns.");
        manager->SpawnPlayerModel(team);
        return;
    }
    // Without a spawn point manager the position keeps its default value and the rotation stays at
    // identity.
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance())
        spawns->GetPlayerSpawnPosition(team, position, rotation);
    // The post-spawn step runs only when a player was really made.
    if (!manager->InstancePlayer(info.ModelTemplate, position, rotation, team)) return;
    kx_GameManager::OnPostSpawn(false);
}

void kx_PlayerSelector::SelectPlayer(const kx_PlayerSelectorInfo& info) {
    // Info and isSelected together let TrySpawnSelectedPlayer reuse this operator on the next
    // respawn. SelectTeam must already be set, which OpenSelection does.
    Info = info;
    ContainActive(false);
    SpawnSelectedPlayer(info, SelectTeam);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->IsLocalPlaying = true;
    isSelected = true;
}

void kx_PlayerSelector::SetListLayout(bool on) {
    engine::GameObject* panel = ListPanel.get();
    if (!panel) return;
    if (auto* layout = panel->GetComponent<engine::ui::LayoutGroup>()) layout->SetEnabled(on);
    if (auto* fitter = panel->GetComponent<engine::ui::ContentSizeFitter>()) fitter->SetEnabled(on);
}

void kx_PlayerSelector::OpenSelection(Team team) {
    SelectTeam = team;
    // The layout may still be off from a row's flight, and the new rows need it to be arranged.
    SetListLayout(true);
    // The previous rows go first, otherwise a second opening would list them beside the new ones.
    for (auto& row : cacheList) engine::Destroy(row.get());
    cacheList.clear();
    const kx_PlayerSelectorData* data = Data();
    if (data && engine::Templates::Has(PlayerOptionUI)) {
        // `index` is a position in the team's list, not an operator's ID; GetPlayer translates it.
        const int count = static_cast<int>(data->TeamList(team).size());
        for (int index = 0; index < count; ++index) {
            const kx_PlayerSelectorInfo& info = data->GetPlayer(team, index);
            if (info.IsHidden()) continue;
            engine::GameObject* panel = ListPanel.get();
            engine::GameObject* row =
                engine::Templates::Instantiate(PlayerOptionUI, panel ? panel->transform() : nullptr, false);
            if (!row) continue;
            row->SetActive(true);
            if (auto* ui = row->GetComponent<kx_PlayerSelectorUI>()) ui->Set(info, this);
            cacheList.emplace_back(row);
        }
    }
    // The team change is dealt with once the panel opens, so from here on TrySpawnSelectedPlayer
    // depends on isSelected alone.
    isChangeOfTeam = false;
    ContainActive(true);
    // The cursor has to be free for the player to click a row.
    kx_UtilityHelper::LockCursor(false);
}

void kx_PlayerSelector::ContainActive(bool active) {
    if (engine::GameObject* content = ContentUI.get()) content->SetActive(active);
}

void kx_PlayerSelector::DeleteAllBut(engine::GameObject* keep) {
    for (auto& row : cacheList)
        if (row.get() && row.get() != keep) engine::Destroy(row.get());
    // `keep` leaves the cache too, so a later OpenSelection does not destroy it.
    cacheList.clear();
}

std::string kx_PlayerSelector::GetBotForTeam(Team team) {
    if (const kx_PlayerSelectorData* data = Data(); data && data->RandomizeBots) {
        std::string drawn = data->GetRandomBotForTeam(team);
        if (!drawn.empty()) return drawn;
    }
    const kx_GameData* game = kx_GameData::Instance();
    if (!game) return {};
    // Teams other than Team2 get the first team's template, the same split that
    // GetRandomBotForTeam makes.
    return team == Team::Team2 ? game->BotTeam2 : game->BotTeam1;
}

}  // namespace Vantor::Addon::PlayerSelector
