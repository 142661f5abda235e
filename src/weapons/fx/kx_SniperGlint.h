#pragma once
// The glint on the scope of another player's sniper: it shows while that
// player aims at the local player from beyond the least distance, sized to
// stay visible at range, and never on a team mate in a team mode.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"
#include "weapons/fx/kx_SniperGlintSettings.h"

namespace engine {
class Renderer;
}

namespace Vantor {

class kx_PlayerReferences;

class kx_SniperGlint : public kx_Behaviour {
    KX_BEHAVIOUR(kx_SniperGlint)
public:
    std::shared_ptr<const kx_SniperGlintSettings> settings;
    engine::Ref<engine::Renderer> glintMesh;
    engine::Vector3 parentScale = engine::Vector3::one();
    engine::Vector3 localScale = engine::Vector3::one();

    void OnEnable() override;
    void OnUpdate() override;
    void SetGlintActive(bool active);
    bool isGlintActive() const;
    // A copy of the local player's team in a team mode (one-team modes have no team mates).
    bool IsTeamMate();

private:
    kx_PlayerReferences* Owner();
    const kx_SniperGlintSettings& Settings();
    engine::Ref<kx_PlayerReferences> owner_;
    bool ownerLooked_ = false;
};

}  // namespace Vantor
