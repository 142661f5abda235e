#pragma once
// Binds the minimap to the match: its target on each local spawn, the panel
// hidden from the local death.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_MiniMap;
class kx_MiniMapCompass;

class kx_MiniMapVantor : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MiniMapVantor)
public:
    engine::Ref<kx_MiniMap> miniMap;
    engine::Ref<kx_MiniMapCompass> compass;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLocalSpawn();
    void OnLocalDeath();

private:
    void SetPanel(bool shown);
    std::uint64_t spawnId_ = 0, deathId_ = 0;
};

}  // namespace Vantor
