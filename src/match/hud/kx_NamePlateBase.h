#pragma once
// A player's name plate over its body.

#include <string>

#include "player/sync/PlayerBodyDisplays.h"

namespace Vantor {

class kx_NamePlateBase : public PlayerNamePlateDisplay {
public:
    // While set no plate draws (a respawn fade).
    static thread_local bool BlockDraw;

    const std::string& PlayerName() const { return m_playerName; }

protected:
    std::string m_playerName;
};

}  // namespace Vantor
