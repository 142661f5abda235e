#pragma once
// A bot's personality (configuration asset, "AIBehaviorSettings" by default):
// how it treats its target, how well it aims, how it uses covers.

#include <memory>
#include <string_view>

#include "modes/bots/AIEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_AIBehaviorSettings {
public:
    static constexpr const char* kAssetName = "AIBehaviorSettings";

    AIAgentBehave agentBehave = AIAgentBehave::Agressive;
    AIWeaponAccuracy weaponAccuracy = AIWeaponAccuracy::Casual;
    bool GetRandomTargetOnStart = true;
    bool forceFollowAtHalfHealth = true;
    bool checkEnemysWhenHaveATarget = true;
    AITargetOutRangeBehave targetOutRangeBehave = AITargetOutRangeBehave::KeepFollowingBasedOnState;
    float maxCoverTime = 10;
    float coverColdDown = 15;
    float randomCoverProbability = 0.1f;

    // The named asset; the defaults of a new asset when it is missing.
    static std::shared_ptr<const kx_AIBehaviorSettings> Load(std::string_view name = kAssetName);

    VANTOR_FIELDS(kx_AIBehaviorSettings, agentBehave, weaponAccuracy, GetRandomTargetOnStart, forceFollowAtHalfHealth,
                  checkEnemysWhenHaveATarget, targetOutRangeBehave, maxCoverTime, coverColdDown, randomCoverProbability)
};

}  // namespace Vantor
