#include "progression/battlepass/BattlePassData.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

const BattlePassData* BattlePassData::Instance() { return engine::Assets::Load<BattlePassData>("BattlePassData").get(); }

}  // namespace Vantor
