#pragma once
// A player's name plate over its body.

#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_NamePlateBase : public kx_Behaviour {
public:
    // While set no plate draws (a respawn fade).
    static thread_local bool BlockDraw;

    const std::string& PlayerName() const { return m_playerName; }

    virtual void SetName(const std::string& name) = 0;
    virtual void SetActive(bool active) = 0;

protected:
    std::string m_playerName;
};

}  // namespace Vantor
