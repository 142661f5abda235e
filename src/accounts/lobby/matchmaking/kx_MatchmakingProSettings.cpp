/*
 * Fetches the window's configuration asset by name and searches its mode entries in list order;
 * both steps can yield null, which callers have to test.
 */
#include "accounts/lobby/matchmaking/kx_MatchmakingProSettings.h"

#include "platform/assets/AssetService.h"

namespace Vantor::Addon::MatchMakingPro {

namespace {
constexpr const char* kAssetName = "MatchmakingProSettings";
}

const kx_MatchmakingProSettings* kx_MatchmakingProSettings::Instance() {
    // Tested first, so that a missing asset gives null without a load being tried.
    if (!engine::Assets::Exists(kAssetName)) return nullptr;
    return engine::Assets::Load<kx_MatchmakingProSettings>(kAssetName).get();
}

const GameModeExtraInfo* kx_MatchmakingProSettings::Find(Vantor::GameMode mode) const {
    for (const GameModeExtraInfo& info : gameModes)
        if (info.Identifier == mode) return &info;
    return nullptr;
}

}  // namespace Vantor::Addon::MatchMakingPro
