/*
 * Reads and raises the season pass experience held in the signed-in account's metadata; without an
 * account, reading gives 0 and adding does nothing.
 */
#include "progression/battlepass/BattlePassData.h"

#include "accounts/backend/kx_DataBase.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

const BattlePassData* BattlePassData::Instance() { return engine::Assets::Load<BattlePassData>("BattlePassData").get(); }

void BattlePassData::AddPassXP(int xp) const {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !db->LocalUser) return;
    // Changed in memory first, because the save below writes the metadata as it then stands.
    db->LocalUser->metaData.rawData.SeasonData.PassXP += xp;
    db->SaveUserMetaData();
}

int BattlePassData::PassXP() {
    auto user = kx_DataBase::LocalUserInstance();
    if (!user) return 0;
    return user->metaData.rawData.SeasonData.PassXP;
}

}  // namespace Vantor
