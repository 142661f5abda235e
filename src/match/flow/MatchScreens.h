#pragma once
// The screens the match flow drives at a round's end, and the HUD pieces it reaches.

#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_KillCamBase.h"
#include "match/hud/kx_NamePlateBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/room/kx_RoomMenu.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/core/Engine.h"

namespace Vantor {

// The round-finish screen: the winner, and the seconds to the next round or the end.
class kx_RoundFinishScreenBase : public engine::Behaviour {
public:
    static kx_RoundFinishScreenBase* Instance();

    virtual void Show(const std::string& winner, bool overrideText) = 0;
    virtual void Hide() = 0;
    virtual void SetCountdown(int count) = 0;
};

// The end-of-match screen.
class IVantorResumeScreen {
public:
    virtual ~IVantorResumeScreen() = default;
    virtual void CollectData() = 0;
    virtual void Show() = 0;

    // The HUD's end-of-match screen, or null.
    static IVantorResumeScreen* Find();
};

// Shows or hides the scene's crosshair, when there is one.
inline void ShowCrosshair(bool show) {
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->Show(show);
}

}  // namespace Vantor
