#pragma once
// The capture-the-flag score display: both teams' captures beside a flag in
// the team colour, shown while the HUD shows its top score board.

#include "foundation/events/KillInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Vantor::GameModes::CaptureOfFlag {

class kx_CaptureOfFlagUI : public engine::Behaviour {
public:
    // The scene's display (searched once and cached), or null.
    static kx_CaptureOfFlagUI* Instance();

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> Team1ScoreText;
    engine::Ref<engine::ui::Text> Team2ScoreText;
    engine::Ref<engine::ui::Graphic> FlagImg1;
    engine::Ref<engine::ui::Graphic> FlagImg2;

    // Follows the HUD's layer mask (all layers until the HUD says otherwise).
    void Awake() override;
    void OnDestroy() override;

    // Shows the panel when the HUD's mask holds the top score board; tints the texts and flags.
    void ShowUp();
    void Hide();
    void SetScores(int team1, int team2);

    RoomUILayers hudMask = static_cast<RoomUILayers>(255);
};

}  // namespace Vantor::GameModes::CaptureOfFlag
