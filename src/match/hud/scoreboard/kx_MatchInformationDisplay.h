#pragma once
// The short introduction after spawning: map, a date, mode and the local
// team, faded in and out over the HUD.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_MatchInformationDisplay : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MatchInformationDisplay)
public:
    float Delay = 1.2f;
    float VisibleTime = 3.5f;
    float FadeDuration = 1;
    std::string fakeDate = "DAY 21 10:25:36";
    engine::Ref<engine::ui::CanvasGroup> RootAlpha;
    engine::Ref<engine::ui::Text> MapNameText, DateText, GameModeText, TeamText;

    // The display of the loaded scenes (searched once and cached), or null.
    static kx_MatchInformationDisplay* Instance();
    void DisplayInfo();

private:
    static engine::Routine Present(engine::Ref<kx_MatchInformationDisplay> self);
    void ShowRoot(bool show);
    engine::Coroutine present_;
    bool presenting_ = false;
};

}  // namespace Vantor
