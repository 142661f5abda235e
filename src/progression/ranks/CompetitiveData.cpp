#include "progression/ranks/CompetitiveData.h"

#include <algorithm>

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

}  // namespace Vantor
