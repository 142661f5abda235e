/*
 * Collects the local player's weapon kills during a match and, at its end, adds them with the
 * match totals to the account's mission counters. The kill list is per thread and lives until the
 * progress update empties it.
 */
#include "progression/missions/MissionsData.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

thread_local std::vector<KillInfo> MissionsData::KillInfos;

const MissionsData* MissionsData::Instance() { return engine::Assets::Load<MissionsData>("MissionsData").get(); }

void MissionsData::AddKillInfo(const KillInfo& kill) {
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->GetWeaponID(kill.KillMethod) >= 0) KillInfos.push_back(kill);
}

void MissionsData::UpdateMissionProgress(const MissionProgress& progress) {
    kx_DataBase* db = kx_DataBase::Instance();
    if (db && db->LocalUser) {
        engine::Json& missions = db->LocalUser->metaData.rawData.Others["Missions"];
        // Indexing by key needs an object, so a missing or differently typed value is replaced by
        // an empty one.
        if (!missions.is_object()) missions = engine::Json::object();
        const auto add = [&missions](const char* key, int value) {
            const int current =
                missions.contains(key) && missions[key].is_number_integer() ? missions[key].get<int>() : 0;
            missions[key] = current + value;
        };
        add("Kills", progress.Kills);
        add("Wins", progress.Wins);
        add("Headshots", progress.Headshots);
        add("PlayTime", progress.PlayTime);
        // Both sources are summed: 2 reported and 3 collected kills add 5.
        add("WeaponKills", progress.WeaponKills + static_cast<int>(KillInfos.size()));
        add("Matches", 1);
        if (progress.Map >= 0) missions["LastMap"] = progress.Map;
        db->SaveUserMetaData();
    }
    // Emptied even without an account, so these kills cannot count towards a later match.
    KillInfos.clear();
}

}  // namespace Vantor
