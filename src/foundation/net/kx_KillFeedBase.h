#pragma once
// What the network facade needs of the match's kill feed: the scene's one
// kill feed, reached through Instance(), takes every kill-feed message (106).

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_KillFeedBase : public kx_Behaviour {
public:
    // The kill feed of the loaded scenes (searched once and cached), or null.
    static kx_KillFeedBase* Instance();

    virtual void OnMessageReceive(const engine::net::NetHashtable& data) = 0;
};

}  // namespace Vantor
