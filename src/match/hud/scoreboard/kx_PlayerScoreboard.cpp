/*
 * Keeps one row per room player and per bot in step with the network and bot lists. Enabling,
 * showing the board and property changes lead to UpdateTables, which refreshes cached rows, builds
 * the ones that lack a live row, then updates the bots and sorts. Rows take part in this: a row
 * whose player changed team or whose bot is gone calls RemoveUIBinding from inside its own update.
 * The loops here therefore have to cope with a cache that shrinks while they run.
 */
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"

#include <algorithm>

#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_PlayerScoreboardTableBase.h"
#include "match/hud/kx_PlayerScoreboardUIBase.h"
#include "match/hud/kx_ScoreboardPopUpMenuBase.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_PlayerScoreboardBase> t_board;
constexpr const char* kSpectatorsKey = "rSp";
}  // namespace

kx_PlayerScoreboardBase* kx_PlayerScoreboardBase::Instance() { return FindCachedInScene(t_board); }

void kx_PlayerScoreboard::Awake() {
    kx_PlayerScoreboardBase::Awake();
    // Leavers lose their rows even while the board is hidden.
    listener_.Listen(this);
}

void kx_PlayerScoreboard::OnDestroy() {
    listener_.Stop(this);
    kx_PlayerScoreboardBase::OnDestroy();
}

void kx_PlayerScoreboard::Start() {
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    const engine::net::NetValue* value = room ? room->customProperties().Find(kSpectatorsKey) : nullptr;
    // No room, no such key and a value that isn't a bool all end the same way: spectators are off.
    if (!value || !value->Is<bool>()) {
        engine::Debug::LogWarning("SpectatorKey not set");
        spectatorsAllowed = false;
    } else {
        spectatorsAllowed = *value->Get<bool>();
    }
}

void kx_PlayerScoreboard::OnEnable() {
    kx_PlayerScoreboardBase::OnEnable();
    if (updateOnEnable) ForceUpdateAll();
    if (kx_ScoreboardPopUpMenuBase* menu = popUpMenu.get()) menu->Close();
}

void kx_PlayerScoreboard::OnDisable() { kx_PlayerScoreboardBase::OnDisable(); }

kx_PlayerScoreboardTableBase* kx_PlayerScoreboard::TableFor(Team team) {
    // Tested before the one-team mode, because spectators keep their own table in either mode.
    if (team == Team::Spectator) return SpectatorBoard.get();
    if (isOneTeamModeUpdate()) return OneTeamScoreboard.get();
    if (team == Team::Team1) return TwoTeamScoreboards[0].get();
    if (team == Team::Team2) return TwoTeamScoreboards[1].get();
    // Other teams have no table in two-team mode, and UpdateTables then builds no row for them.
    return nullptr;
}

// Bots have no spectator case, and in two-team mode whatever isn't Team2 goes to the first table.
kx_PlayerScoreboardTableBase* kx_PlayerScoreboard::BotTableFor(Team team) {
    if (isOneTeamModeUpdate()) return OneTeamScoreboard.get();
    return TwoTeamScoreboards[team == Team::Team2 ? 1 : 0].get();
}

// Leaves out unassigned tables, so callers can use the pointers without a null test.
std::vector<kx_PlayerScoreboardTableBase*> kx_PlayerScoreboard::TeamTables() {
    std::vector<kx_PlayerScoreboardTableBase*> tables;
    for (const auto& table : TwoTeamScoreboards)
        if (table) tables.push_back(table.get());
    return tables;
}

void kx_PlayerScoreboard::UpdateTables() {
    int spectators = 0;
    for (const engine::net::PlayerPtr& player : kx_RoomNetwork::PlayerList()) {
        const Team team = GetTeamEnum(player);
        // A player without a team gets no row and isn't counted as a spectator.
        if (team == Team::None) continue;
        if (team == Team::Spectator) ++spectators;
        auto cached = cachedUIBindings.find(player->actorNumber());
        // A false Refresh may already have erased this map entry through RemoveUIBinding, so the
        // iterator must not be used after it. A reference whose row is gone skips the refresh and
        // falls through to a new row.
        if (cached != cachedUIBindings.end() && cached->second) {
            // A team change removes the row; it is built again below in the new table.
            if (cached->second->Refresh()) continue;
        }
        kx_PlayerScoreboardTableBase* table = TableFor(team);
        if (!table) continue;
        if (kx_PlayerScoreboardUIBase* row = table->Instance(player, playerscoreboardUIBinding)) {
            // Assignment through the index also replaces an entry whose row no longer exists.
            cachedUIBindings[player->actorNumber()] = row;
            row->Refresh();
        }
    }
    if (engine::ui::Text* label = SpectatorsCountText.get()) label->SetText(std::to_string(spectators));
    UpdateBots(true);
    // Sorting comes last, once players and bots alike have their rows and current scores.
    SortRows();
}

// Updates the existing bot rows and, if create is set, builds rows for bots that have none.
void kx_PlayerScoreboard::UpdateBots(bool create) {
    kx_AIMananger* manager = kx_AIMananger::Instance();
    if (!manager || manager->BotsStatistics.empty()) return;
    // Rows of bots that left go away through their own update.
    for (std::size_t i = 0; i < cachedBotsUIBindings.size();) {
        kx_PlayerScoreboardUIBase* row = cachedBotsUIBindings[i].second.get();
        const std::size_t before = cachedBotsUIBindings.size();
        if (row) row->UpdateBot();
        if (!row) cachedBotsUIBindings.erase(cachedBotsUIBindings.begin() + static_cast<std::ptrdiff_t>(i));
        else if (cachedBotsUIBindings.size() == before) ++i;
    }
    if (!create) return;
    // Copies: building a row may run code that changes the manager's list.
    const std::vector<VantorBotProperties> bots = manager->BotsStatistics;
    for (const VantorBotProperties& bot : bots) {
        // A bot counts as known only while its row is alive; a dead reference leads to a new row.
        const bool known = std::any_of(cachedBotsUIBindings.begin(), cachedBotsUIBindings.end(),
                                       [&](const auto& entry) { return entry.first == bot.Name && entry.second; });
        if (known) continue;
        kx_PlayerScoreboardTableBase* table = BotTableFor(bot.Team);
        if (!table) continue;
        if (kx_PlayerScoreboardUIBase* row = table->InstanceBot(bot, playerscoreboardUIBinding)) {
            cachedBotsUIBindings.emplace_back(bot.Name, row);
            row->UpdateBot();
        }
    }
    botsScoreInstance = true;
}

// Reorders the table's rows by score. Rows A, B and C with 5, 9 and 5 from the top are reversed to
// C, B, A and sorted to C, A, B. They then get the indices 2, 1 and 0, which shows B, A, C.
void kx_PlayerScoreboard::SortTable(kx_PlayerScoreboardTableBase* base) {
    // Rows() belongs to this concrete table type, so another kind of table is left unsorted.
    auto* table = dynamic_cast<kx_PlayerScoreboardTable*>(base);
    if (!table) return;
    // Bottom to top, so a stable ascending sort keeps rows of equal score in their previous order.
    std::vector<kx_PlayerScoreboardUIBase*> rows = table->Rows();
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](kx_PlayerScoreboardUIBase* a, kx_PlayerScoreboardUIBase* b) { return a->GetScore() < b->GetScore(); });
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        kx_PlayerScoreboardUIBase* row = rows[static_cast<std::size_t>(i)];
        if (!row || row->isDestroying()) return;
        row->transform()->SetSiblingIndex(count - 1 - i);
    }
}

void kx_PlayerScoreboard::SortRows() {
    if (isOneTeamModeUpdate()) {
        SortTable(OneTeamScoreboard.get());
    } else {
        for (kx_PlayerScoreboardTableBase* table : TeamTables()) SortTable(table);
    }
    SortTable(SpectatorBoard.get());
}

// Existing bot rows are brought up to date first; UpdateTables then creates the missing ones and
// sorts.
void kx_PlayerScoreboard::ForceUpdateAll() {
    UpdateBots(false);
    UpdateTables();
}

void kx_PlayerScoreboard::SetActive(bool active, bool enableJoinButtons) {
    // While the board is blocked nothing changes, neither the tables nor isShowingTables.
    if (blockScoreboards) return;
    const bool oneTeam = isOneTeamModeUpdate();
    // The mode picks the layout, so the one-team table and the two team tables are not shown
    // together.
    if (kx_PlayerScoreboardTableBase* one = OneTeamScoreboard.get()) one->SetActive(active && oneTeam);
    for (kx_PlayerScoreboardTableBase* table : TeamTables()) {
        table->SetActive(active && !oneTeam);
        // Join buttons follow their own argument, even when the tables are being hidden.
        table->SetActiveJoinButton(enableJoinButtons);
    }
    isShowingTables = active;
    if (active) ForceUpdateAll();
}

void kx_PlayerScoreboard::SetActiveByTeamMode(bool enableJoinButtons) { SetActive(true, enableJoinButtons); }

void kx_PlayerScoreboard::SetActiveByGameState(bool active) {
    const kx_GameManager* manager = kx_GameManager::Instance();
    // Without a game manager the match counts as not playing, so the join buttons are enabled.
    const bool playing = manager && manager->GameMatchState == MatchState::Playing;
    SetActive(active, !playing);
}

void kx_PlayerScoreboard::SetActiveJoinButtons(bool active) {
    for (kx_PlayerScoreboardTableBase* table : TeamTables()) table->SetActiveJoinButton(active);
}

void kx_PlayerScoreboard::ResetJoinButtons() {
    for (kx_PlayerScoreboardTableBase* table : TeamTables()) table->ResetJoinButton();
}

void kx_PlayerScoreboard::OnPlayerClicked(kx_PlayerScoreboardUIBase* row) {
    kx_ScoreboardPopUpMenuBase* menu = popUpMenu.get();
    if (!menu || !row) return;
    // The targets are shared statics and are set before Show, so they already name this row when
    // an option is clicked. A bot row has no RealPlayer, and a player row has an empty Bot name.
    kx_ScoreboardPopUpMenuBase::TargetPlayer = row->RealPlayer;
    kx_ScoreboardPopUpMenuBase::TargetBot = row->Bot;
    menu->Show(row->RealPlayer && row->RealPlayer->isLocal(), row->isBotBinding);
}

// Drops the row from both caches and destroys its object. The object is destroyed even if neither
// cache held it; the result only tells whether one did.
bool kx_PlayerScoreboard::RemoveUIBinding(kx_PlayerScoreboardUIBase* row) {
    if (!row) return false;
    bool found = false;
    for (auto it = cachedUIBindings.begin(); it != cachedUIBindings.end();) {
        if (it->second.get() == row) {
            it = cachedUIBindings.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    for (auto it = cachedBotsUIBindings.begin(); it != cachedBotsUIBindings.end();) {
        if (it->second.get() == row) {
            it = cachedBotsUIBindings.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    engine::Destroy(row->gameObject());
    return found;
}

void kx_PlayerScoreboard::OnPlayerLeftRoom(const engine::net::PlayerPtr& player) {
    if (!autoUpdate || !player) return;
    auto cached = cachedUIBindings.find(player->actorNumber());
    if (cached == cachedUIBindings.end()) return;
    // The pointer is taken out first, because erasing the entry invalidates the iterator.
    kx_PlayerScoreboardUIBase* row = cached->second.get();
    cachedUIBindings.erase(cached);
    if (row) engine::Destroy(row->gameObject());
}

void kx_PlayerScoreboard::OnPlayerPropertiesUpdate(const engine::net::PlayerPtr&, const engine::net::NetHashtable&) {
    // Changes that arrive while the board is disabled are skipped here; OnEnable catches up if
    // updateOnEnable is set.
    if (isActiveAndEnabled()) UpdateTables();
}

void kx_PlayerScoreboard::OnRoomPropertiesUpdate(const engine::net::NetHashtable&) {
    if (isActiveAndEnabled()) UpdateTables();
}

}  // namespace Vantor
