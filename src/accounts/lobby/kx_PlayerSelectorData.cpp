/*
 * Reads the selector asset into a plain record, converts it to the public class and caches the
 * result per thread, together with the engine it was loaded for. Instance is the way in, and the
 * lookups work on the object it returns. A failed load is cached too, as null.
 */
#include "accounts/lobby/kx_PlayerSelectorData.h"

#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/JsonRecord.h"
#include "platform/math/Random.h"

namespace Vantor {

namespace {
// Mirrors the stored layout, with the mode as a plain int; the field names listed in VANTOR_FIELDS
// have to match the keys in the asset.
struct SelectorRecord {
    struct OperatorRecord {
        std::string Name;
        std::string ModelTemplate;
        VANTOR_FIELDS(OperatorRecord, Name, ModelTemplate)
    };
    std::vector<OperatorRecord> AllPlayers;
    std::vector<int> Team1Players;
    std::vector<int> Team2Players;
    std::vector<int> FFAPlayers;
    std::vector<std::string> Team1Bots;
    std::vector<std::string> Team2Bots;
    bool RandomizeBots = true;
    int PlayerSelectorMode = 1;
    VANTOR_FIELDS(SelectorRecord, AllPlayers, Team1Players, Team2Players, FFAPlayers, Team1Bots, Team2Bots,
                  RandomizeBots, PlayerSelectorMode)
};

// Kept per client: a new client on this thread reads its own data folder.
thread_local std::shared_ptr<kx_PlayerSelectorData> t_data;
thread_local const engine::Engine* t_loadedBy = nullptr;
}  // namespace

kx_PlayerSelectorData* kx_PlayerSelectorData::Instance() {
    if (t_loadedBy == &engine::Engine::Current()) return t_data.get();
    // Noted before the load is tried, so a missing or unreadable asset is looked up, and warned
    // about, once per engine and not on every call.
    t_loadedBy = &engine::Engine::Current();
    t_data.reset();
    if (!engine::Assets::Exists(kAssetName)) return nullptr;
    auto record = engine::Assets::Load<SelectorRecord>(kAssetName);
    if (!record) {
        engine::Debug::LogWarning(std::string("The asset ") + kAssetName + " could not be read.");
        return nullptr;
    }
    auto data = std::make_shared<kx_PlayerSelectorData>();
    for (const auto& op : record->AllPlayers) data->AllPlayers.push_back(Operator{op.Name, op.ModelTemplate});
    data->Team1Players = record->Team1Players;
    data->Team2Players = record->Team2Players;
    data->FFAPlayers = record->FFAPlayers;
    data->Team1Bots = record->Team1Bots;
    data->Team2Bots = record->Team2Bots;
    data->RandomizeBots = record->RandomizeBots;
    // Just 0 selects InMatch. Any other number, such as 2, becomes InLobby, so no value outside
    // the enum gets through.
    data->PlayerSelectorMode = record->PlayerSelectorMode == 0 ? PSType::InMatch : PSType::InLobby;
    t_data = std::move(data);
    return t_data.get();
}

void kx_PlayerSelectorData::ResetForTesting() {
    // Both are cleared together: with the engine still noted, Instance would return the emptied
    // pointer without reading again.
    t_data.reset();
    t_loadedBy = nullptr;
}

std::string kx_PlayerSelectorData::GetRandomBotForTeam(Team team) const {
    const std::vector<std::string>& bots = team == Team::Team2 ? Team2Bots : Team1Bots;
    const int count = static_cast<int>(bots.size());
    // Draws may repeat a slot, so a filled entry can be missed. With four slots and one filled,
    // the four draws all miss with a chance of 0.75^4, about 32%, and the caller must handle the
    // empty result. An empty list skips the loop, so Range is never asked for an empty span.
    for (int draw = 0; draw < count; ++draw) {
        const std::string& pick = bots[static_cast<std::size_t>(engine::Random::Range(0, count))];
        if (!pick.empty()) return pick;
    }
    return {};
}

const kx_PlayerSelectorData::Operator* kx_PlayerSelectorData::GetPlayerByIndex(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= AllPlayers.size()) return nullptr;
    return &AllPlayers[static_cast<std::size_t>(index)];
}

}  // namespace Vantor
