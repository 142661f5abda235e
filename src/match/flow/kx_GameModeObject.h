#pragma once
// A map object that exists only in rooms of one game mode.

#include "foundation/net/kx_NetworkHelper.h"

namespace Vantor {

class kx_GameModeObject : public kx_NetworkHelper {
public:
    GameMode m_GameMode = GameMode::FFA;

    void Awake() override;
};

}  // namespace Vantor
