#pragma once
// The missile strike: its user picks a point on the full-screen minimap with a
// cursor of its own; a salvo of missiles then falls around that point on every
// machine (event 109). The executer runs on its user's machine only and stays
// until his death.

#include <memory>
#include <string>
#include <vector>

#include "modes/killstreaks/kx_KillStreakAbilityBase.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Texture2D;
}

namespace Vantor::Addon::KillStreak {

class kx_MissileGust : public kx_KillStreakAbilityBase {
    KX_BEHAVIOUR(kx_MissileGust)
public:
    static inline const engine::Vector2 kCursorHotSpot{10, 10};

    float instanceAltitude = 100;  // world height of the start points
    int gustOf = 3;                // missiles per strike
    float impactArea = 7;          // scatter radius around the point
    std::shared_ptr<engine::Texture2D> cursorIcon;
    engine::Ref<engine::Behaviour> clampIcon;  // the screen-clamped mark of the chosen point

    void OnEnable() override;
    void OnDisable() override;

    void Initialitate(float duration, const engine::net::PlayerPtr& actor) override;
    // The start points around the point, told to every machine.
    void SetMissilesTo(const engine::Vector3& point);
    void OnLocalDeath();
    void OnFinish();
    void DisableIcon();
    // The salvo on this machine: the notice, then the missiles one after another.
    static void InstanceMissiles(const std::string& missileTemplate, const std::vector<engine::Vector3>& positions,
                                 const engine::net::PlayerPtr& actor);
    static engine::Routine DoInstanceMissils(std::string missileTemplate, std::vector<engine::Vector3> positions,
                                             engine::net::PlayerPtr actor);

    bool waitingForPoint() const { return waiting_; }

private:
    void OnPointChosen(const engine::Vector3& point);
    // Gives the cursor back to the player: allowed to lock again, locked, the default picture.
    static void GiveCursorBack();
    bool waiting_ = false;
    bool finished_ = false;
};

}  // namespace Vantor::Addon::KillStreak
