#pragma once
// The shared kill-feed list as the network half sees it, and its rows.

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/killfeed/KillFeed.h"

namespace Vantor {

class kx_KillFeedUIBase : public engine::Behaviour {
public:
    // The feed list of the loaded scenes (searched once and cached), or null.
    static kx_KillFeedUIBase* Instance();

    virtual void SetKillFeed(const KillFeed& feed) = 0;
};

class kx_KillFeedUIBindingBase : public kx_Behaviour {
public:
    virtual void Init(const KillFeed& feed) = 0;
};

}  // namespace Vantor
