#pragma once
// The kill cam card as the kill camera sees it.

#include <functional>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/kx_KillCamBase.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_KillCamUIBase : public kx_Behaviour {
public:
    // The card of the loaded scenes (searched once and cached), or null.
    static kx_KillCamUIBase* Instance();

    virtual void Show(const kx_KillCamBase::KillCamInfo& info) = 0;
    virtual void Hide() = 0;

    // The killer's name for display: "(die)" removed, markup neutralised.
    static std::string DisplayName(const std::string& name);
    // The seconds a respawn countdown shows at `progress` (0..1) of `time`: never below 0.
    static int CountdownSeconds(float time, float progress);

protected:
    // Runs the respawn countdown over the game data's respawn time into `label`, each frame
    // formatted by `format` with the seconds left.
    void StartCountdown(engine::Ref<engine::ui::Text> label, std::function<std::string(int)> format);
    void StopCountdown();

private:
    static engine::Routine Countdown(engine::Ref<kx_KillCamUIBase> self, engine::Ref<engine::ui::Text> label,
                                     std::function<std::string(int)> format);
    engine::Coroutine countdown_;
    bool counting_ = false;
};

}  // namespace Vantor
