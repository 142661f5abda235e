#pragma once
// The matchmaking window's configuration asset "MatchmakingProSettings": the
// extra information of each mode card and what a room made by matchmaking
// does once created.

#include <memory>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor::Addon::MatchMakingPro {

enum class CreatedRoomBehave : int { JoinDirectly = 0, WaitForAnotherPlayer = 1 };

struct GameModeExtraInfo {
    std::string GameMode;  // a label for the editor
    Vantor::GameMode Identifier = Vantor::GameMode::TDM;
    bool IsSoloMode = false;
    std::string Description;
    std::string BackgroundImage;  // sprite name
    VANTOR_FIELDS(GameModeExtraInfo, GameMode, Identifier, IsSoloMode, Description, BackgroundImage)
};

class kx_MatchmakingProSettings {
public:
    std::vector<GameModeExtraInfo> gameModes;
    CreatedRoomBehave onCreatedRoomBehave = CreatedRoomBehave::JoinDirectly;

    // Loaded by name on first use (per client); null when the asset is missing.
    static const kx_MatchmakingProSettings* Instance();
    // The first entry for the mode, or null.
    const GameModeExtraInfo* Find(Vantor::GameMode mode) const;

    VANTOR_FIELDS(kx_MatchmakingProSettings, gameModes, onCreatedRoomBehave)
};

}  // namespace Vantor::Addon::MatchMakingPro
