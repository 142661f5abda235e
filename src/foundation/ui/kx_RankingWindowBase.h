#pragma once
// The top-players ranking window as the lobby's other windows reach it: the profile's ranking
// button finds it by a type search of the scene and opens it, and does nothing when the scene
// has none.

#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_RankingWindowBase : public engine::Behaviour {
public:
    // Shows the window and starts fetching the ranking.
    virtual void Open() = 0;
};

}  // namespace Vantor
