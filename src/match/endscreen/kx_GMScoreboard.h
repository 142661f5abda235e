#pragma once
// The end-of-match screen's final scoreboard: one table in team-less modes,
// else the template table for Team1 and a copy of it for Team2, filled once
// when first shown.

#include <string>

#include "foundation/net/kx_NetworkHelper.h"

namespace Vantor {
class kx_PlayerScoreboard;
class kx_PlayerScoreboardTableBase;
}  // namespace Vantor

namespace Vantor::Addon::GameResumePro {

class kx_GMScoreboard : public kx_NetworkHelper {
public:
    engine::Ref<kx_PlayerScoreboard> scoreboardManager;
    engine::Ref<kx_PlayerScoreboardTableBase> scoreboardTemplate;
    // The template the Team2 copy of the table is made from.
    std::string tableTemplate;
    bool isInit = false;

    void OnEnable() override;
};

}  // namespace Vantor::Addon::GameResumePro
