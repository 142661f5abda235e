/*
 * Loads the operator asset once per engine client and answers look-ups on it. The team lists hold
 * indices into AllPlayers, so look-ups resolve through GetPlayerByIndex, which replaces a bad
 * index with the first operator. The player's own choices, one operator per team and a favourite
 * team, are kept in PlayerPrefs instead of the asset and are reached through static methods. When
 * no operator is stored, the asset's team lists supply a default.
 */
#include "accounts/lobby/kx_PlayerSelectorData.h"

#include <memory>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor::Addon::PlayerSelector {

namespace {
// The asset's fields as they are read, before Instance moves them into the shared object. A new
// setting has to be added to this struct, to its field list and to the copying in Instance.
struct SelectorRecord {
    std::vector<kx_PlayerSelectorInfo> AllPlayers;
    std::vector<int> Team1Players;
    std::vector<int> Team2Players;
    std::vector<int> FFAPlayers;
    std::vector<std::string> Team1Bots;
    std::vector<std::string> Team2Bots;
    bool RandomizeBots = true;
    // A plain number here; Instance maps 0 to InMatch and other values to InLobby, so this default
    // means InLobby.
    int PlayerSelectorMode = 1;
    std::string inMatchUITemplate;
    VANTOR_FIELDS(SelectorRecord, AllPlayers, Team1Players, Team2Players, FFAPlayers, Team1Bots, Team2Bots,
                  RandomizeBots, PlayerSelectorMode, inMatchUITemplate)
};

// Kept per client: a new client on this thread reads its own data folder.
thread_local std::shared_ptr<kx_PlayerSelectorData> t_data;
// The engine for which loading was last tried, whether or not it worked. It is only compared,
// never dereferenced.
thread_local const engine::Engine* t_loadedBy = nullptr;

// What an empty operator list hands out.
const kx_PlayerSelectorInfo& NoOperator() {
    // Static, so the reference handed out stays valid after the call.
    static const kx_PlayerSelectorInfo none;
    return none;
}

// Reading and storing a team's operator both build their key here, so the two cannot drift apart.
std::string TeamKey(Team team) { return std::string(kx_PlayerSelectorData::kOperatorKey) + std::string(TeamName(team)); }
}  // namespace

kx_PlayerSelectorData* kx_PlayerSelectorData::Instance() {
    // Also taken after a failed load: t_data is then null, and the asset is neither read nor
    // warned about again for this engine.
    if (t_loadedBy == &engine::Engine::Current()) return t_data.get();
    t_loadedBy = &engine::Engine::Current();
    // The previous client's data goes before the load, so a missing or unreadable asset gives null
    // and not that client's operators.
    t_data.reset();
    if (!engine::Assets::Exists(kAssetName)) return nullptr;
    auto record = engine::Assets::Load<SelectorRecord>(kAssetName);
    if (!record) {
        engine::Debug::LogWarning(std::string("The asset ") + kAssetName + " could not be read.");
        return nullptr;
    }
    auto data = std::make_shared<kx_PlayerSelectorData>();
    data->AllPlayers = std::move(record->AllPlayers);
    data->Team1Players = std::move(record->Team1Players);
    data->Team2Players = std::move(record->Team2Players);
    data->FFAPlayers = std::move(record->FFAPlayers);
    data->Team1Bots = std::move(record->Team1Bots);
    data->Team2Bots = std::move(record->Team2Bots);
    data->RandomizeBots = record->RandomizeBots;
    data->PlayerSelectorMode = record->PlayerSelectorMode == 0 ? PSType::InMatch : PSType::InLobby;
    data->inMatchUITemplate = std::move(record->inMatchUITemplate);
    t_data = std::move(data);
    return t_data.get();
}

// Makes the next Instance call load again. Pointers and references taken from the old data must
// not be used afterwards.
void kx_PlayerSelectorData::ResetForTesting() {
    t_data.reset();
    t_loadedBy = nullptr;
}

// With three operators, 2 gives the last one, while 3 or -1 logs a warning and gives the first. An
// empty list gives the blank operator, so callers always get a valid reference.
const kx_PlayerSelectorInfo& kx_PlayerSelectorData::GetPlayerByIndex(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= AllPlayers.size()) {
        engine::Debug::LogWarning("Player ID " + std::to_string(id) +
                                  " is not listed in the All Players List of PlayerSelector.");
        return AllPlayers.empty() ? NoOperator() : AllPlayers.front();
    }
    return AllPlayers[static_cast<std::size_t>(id)];
}

const std::vector<int>& kx_PlayerSelectorData::TeamList(Team team) const {
    if (team == Team::Team1) return Team1Players;
    if (team == Team::Team2) return Team2Players;
    // None, All and the remaining teams share this list.
    return FFAPlayers;
}

// Two look-ups follow each other: with Team1Players holding {4, 2}, index 1 gives ID 2 and so
// AllPlayers[2]. An ID in the list that AllPlayers lacks is caught by GetPlayerByIndex.
const kx_PlayerSelectorInfo& kx_PlayerSelectorData::GetPlayer(Team team, int index) const {
    const std::vector<int>& list = TeamList(team);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Debug::LogWarning("Player ID " + std::to_string(index) + " in the player list for team " +
                                  std::string(TeamName(team)) + " is not listed.");
        return AllPlayers.empty() ? NoOperator() : AllPlayers.front();
    }
    return GetPlayerByIndex(list[static_cast<std::size_t>(index)]);
}

std::vector<kx_PlayerSelectorInfo> kx_PlayerSelectorData::GetPlayerList(Team team) const {
    // Unlike TeamList, this takes Team2's list for every team but Team1.
    const std::vector<int>& ids = team == Team::Team1 ? Team1Players : Team2Players;
    std::vector<kx_PlayerSelectorInfo> out;
    out.reserve(ids.size());
    for (int id : ids) {
        // A copy, because ID and team are written into it and the asset's own entry must stay
        // unchanged. An operator listed for both teams thus gets the right team in each list.
        kx_PlayerSelectorInfo copy = GetPlayerByIndex(id);
        copy.ID = id;
        copy.team = team;
        out.push_back(std::move(copy));
    }
    return out;
}

std::string kx_PlayerSelectorData::GetRandomBotForTeam(Team team) const {
    const std::vector<std::string>& bots = team == Team::Team2 ? Team2Bots : Team1Bots;
    const int count = static_cast<int>(bots.size());
    // Empty entries are drawn again, at most as many times as there are entries, so the loop ends
    // even if all are empty. With one of two entries empty, both draws miss in about one case in
    // four; GetBotForTeam then uses the game data's template.
    for (int draw = 0; draw < count; ++draw) {
        const std::string& pick = bots[static_cast<std::size_t>(engine::Random::Range(0, count))];
        if (!pick.empty()) return pick;
    }
    return {};
}

// Names must match exactly. The first of several equal names wins, and an unknown name gives -1.
int kx_PlayerSelectorData::GetPlayerID(const std::string& name) const {
    for (std::size_t i = 0; i < AllPlayers.size(); ++i)
        if (AllPlayers[i].Name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> kx_PlayerSelectorData::AllPlayerStringList() const {
    std::vector<std::string> names;
    names.reserve(AllPlayers.size());
    for (const auto& entry : AllPlayers) names.push_back(entry.Name);
    return names;
}

const kx_PlayerSelectorInfo& kx_PlayerSelectorData::GetSelectedPlayerFromTeam(Team team) const {
    // None and All have no operator of their own, so the favourite team's stands in.
    const Team from = team == Team::None || team == Team::All ? GetFavoriteTeam() : team;
    return GetPlayerByIndex(GetTeamOperatorID(from));
}

bool kx_PlayerSelectorData::IsUnlocked(const kx_PlayerSelectorInfo& info) const {
    // The index is looked up by name and not taken from info.ID, so entries that did not come from
    // GetPlayerList work too.
    return info.Unlockability.IsUnlocked(GetPlayerID(info.Name));
}

int kx_PlayerSelectorData::GetTeamOperatorID(Team team) {
    const std::string key = TeamKey(team);
    // HasKey separates a stored 0, which is a real choice, from nothing stored. The stored number
    // is not range-checked here; GetPlayerByIndex does that.
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetInt(key, 0);
    // Nothing chosen yet: the team's first listed operator that is not hidden, so each team keeps
    // its own look.
    const kx_PlayerSelectorData* data = Instance();
    const std::vector<int>* list = !data ? nullptr : team == Team::Team1 ? &data->Team1Players
                                                   : team == Team::Team2 ? &data->Team2Players
                                                                         : nullptr;
    // With five operators and a list of {7, 2}, 7 is out of range and skipped, and 2 is returned
    // unless hidden. Without a usable entry, or for a team other than the two, the result is 0,
    // the first operator.
    if (list)
        for (int id : *list)
            if (id >= 0 && static_cast<std::size_t>(id) < data->AllPlayers.size() &&
                !data->AllPlayers[static_cast<std::size_t>(id)].IsHidden())
                return id;
    return 0;
}

// `operatorID` is an index into AllPlayers. Once it is stored, GetTeamOperatorID no longer uses
// the team's default.
void kx_PlayerSelectorData::SetTeamOperator(int operatorID, Team team) {
    engine::PlayerPrefs::SetInt(TeamKey(team), operatorID);
}

Team kx_PlayerSelectorData::GetFavoriteTeam() {
    const int stored = engine::PlayerPrefs::GetInt(kFavoriteTeamKey, static_cast<int>(Team::Team1));
    // Preferences can hold any number, so the range is checked before the cast. The test relies on
    // None being the lowest team value and Spectator the highest.
    if (stored < static_cast<int>(Team::None) || stored > static_cast<int>(Team::Spectator)) {
        engine::Debug::LogWarning("The stored favourite team " + std::to_string(stored) +
                                  " is not a team; team 1 is used.");
        return Team::Team1;
    }
    return static_cast<Team>(stored);
}

void kx_PlayerSelectorData::SetFavoriteTeam(Team team) {
    engine::PlayerPrefs::SetInt(kFavoriteTeamKey, static_cast<int>(team));
}

kx_PlayerSelector* kx_PlayerSelectorData::InitInMatchUI() {
    // An existing selector is reused, so repeated calls do not stack panels.
    if (auto* existing = engine::FindObjectOfType<kx_PlayerSelector>(true)) return existing;
    const kx_PlayerSelectorData* data = Instance();
    // Without data or a known template the result is null, and kx_PlayerSelector::Instance passes
    // that on to its callers.
    if (!data || data->inMatchUITemplate.empty() || !engine::Templates::Has(data->inMatchUITemplate)) return nullptr;
    engine::GameObject* panel = engine::Templates::Instantiate(data->inMatchUITemplate);
    return panel ? panel->GetComponentInChildren<kx_PlayerSelector>(false) : nullptr;
}

}  // namespace Vantor::Addon::PlayerSelector
