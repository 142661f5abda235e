#include "progression/battlepass/BattlePassData.h"

#include "accounts/backend/kx_DataBase.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

const BattlePassData* BattlePassData::Instance() { return engine::Assets::Load<BattlePassData>("BattlePassData").get(); }

void BattlePassData::AddPassXP(int xp) const {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !db->LocalUser) return;
    engine::Json& pass = db->LocalUser->metaData.rawData["SeasonPass"];
    if (!pass.is_object()) pass = engine::Json::object();
    const int current = pass.contains("XP") && pass["XP"].is_number_integer() ? pass["XP"].get<int>() : 0;
    pass["XP"] = current + xp;
    db->SaveUserMetaData();
}

int BattlePassData::PassXP() {
    auto user = kx_DataBase::LocalUserInstance();
    if (!user) return 0;
    const engine::Json& raw = user->metaData.rawData;
    if (!raw.contains("SeasonPass") || !raw["SeasonPass"].is_object()) return 0;
    const engine::Json& pass = raw["SeasonPass"];
    return pass.contains("XP") && pass["XP"].is_number_integer() ? pass["XP"].get<int>() : 0;
}

}  // namespace Vantor
