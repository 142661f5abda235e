/*
 * Turns match results into a rating and a rating into a level index. UpdateILO changes the
 * "Competitive" entry in the local user's metadata, then compares RankOf before and after to see
 * whether a rank was gained. IsCompetitiveMode stands apart and matches the room's mode name
 * against the configured list.
 */
#include "progression/ranks/CompetitiveData.h"

#include <algorithm>

#include "accounts/backend/kx_DataBase.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

const CompetitiveData* CompetitiveData::Instance() {
    return engine::Assets::Load<CompetitiveData>("CompetitiveData").get();
}

bool CompetitiveData::IsCompetitiveMode() const {
    if (!kx_NetworkHelper::isRoomReady()) return false;
    const auto* value = engine::net::Network().CurrentRoom()->customProperties().Find("rGm");
    const std::string* name = value ? value->Get<std::string>() : nullptr;
    const auto mode = name ? ParseGameMode(*name) : std::nullopt;
    return mode && std::find(CompetitiveGameModes.begin(), CompetitiveGameModes.end(), *mode) !=
                       CompetitiveGameModes.end();
}

// The last threshold met wins, so RankScores has to ascend: with the defaults 299 gives 1, and a
// rating below every threshold gives 0.
int CompetitiveData::RankOf(int score) const {
    int rank = 0;
    for (std::size_t i = 0; i < RankScores.size(); ++i)
        if (score >= RankScores[i]) rank = static_cast<int>(i);
    return rank;
}

void CompetitiveData::UpdateILO(bool win, std::function<void(bool)> callback) const {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !db->LocalUser) {
        if (callback) callback(false);
        return;
    }
    engine::Json& entry = db->LocalUser->metaData.rawData.Others["Competitive"];
    if (!entry.is_object()) entry = engine::Json::object();
    // A missing or non-integer value counts as 0, so a first match starts from a zero rating.
    const auto read = [&entry](const char* key) {
        return entry.contains(key) && entry[key].is_number_integer() ? entry[key].get<int>() : 0;
    };
    const int before = read("Score");
    int after = before;
    if (win) {
        after += WinScore;
        entry["Wins"] = read("Wins") + 1;
    } else {
        const int floor = RankScores.size() > 1 ? RankScores[1] : 0;
        // A loss stops at the floor and takes nothing from a rating already under it: with the
        // defaults 110 becomes 100, and 60 stays 60.
        after = std::max(std::min(before, floor), before - LossScore);
        entry["Losses"] = read("Losses") + 1;
    }
    entry["Score"] = after;
    const bool newRank = RankOf(after) > RankOf(before);
    db->SaveUserMetaData();
    if (callback) callback(newRank);
}

}  // namespace Vantor
