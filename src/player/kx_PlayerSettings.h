#pragma once
// Turns a freshly created player object into the local player (tag
// "Player", first-person parts) or into a copy of another player (tag
// "Remote", third-person parts), and colours the body while it is protected.

#include <memory>
#include <vector>

#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/events/kx_Event.h"
#include "player/kx_FPArmsMaterial.h"

namespace engine {
class Renderer;
}

namespace Vantor {

class kx_PlayerReferences;

class kx_PlayerSettings : public kx_NetworkHelper {
public:
    Team PlayerTeam = Team::None;
    std::vector<engine::Ref<engine::Behaviour>> RemoteOnlyScripts;  // disabled on the local player
    std::vector<engine::Ref<engine::Behaviour>> LocalOnlyScripts;   // disabled on copies
    engine::Ref<engine::GameObject> LocalObjects;
    engine::Ref<engine::GameObject> RemoteObjects;
    engine::Ref<engine::Transform> FlagPosition;
    engine::Ref<engine::Transform> carrierPoint;
    engine::Ref<engine::GameObject> AimPositionReference;
    std::vector<engine::Ref<engine::Renderer>> renderers;  // the body, coloured on copies while protected
    std::shared_ptr<kx_FPArmsMaterial> armsMaterial;
    std::vector<kx_FPArmsMaterial::MaterialColor> currentWeaponMaterials;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnLocalPlayer();
    void OnRemotePlayer();
    // The gun's first-person renderers when it is equipped.
    void DoSpawnWeaponRenderEffect(const std::vector<engine::Renderer*>& weaponRenderers);
    // Colours the copy's body while its health reports spawn protection.
    void DoRemotePlayerLoop();
    void SetToDefaultSkin();

    bool isLocal() const;
    engine::net::NetworkView* View() const { return networkView(); }
    bool isTeamMate();
    kx_PlayerReferences* playerReferences();

    // Set up as a copy (its destruction is announced).
    bool isRemoteSetUp() const { return m_remoteSetUp; }

private:
    void ApplyCameraFOV();
    void RestoreWeaponColors();
    engine::Routine LocalSpawnEffect();
    engine::Routine RemoteSpawnEffect();

    engine::Ref<kx_PlayerReferences> _playerReferences;
    kx_ListenerId m_settingsListener = 0;
    bool m_remoteSetUp = false;
};

}  // namespace Vantor
