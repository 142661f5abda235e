#pragma once
// The runner's pilot (--autoplay) of an offline match, through the same input
// a player gives: it turns the view to the nearest living enemy in sight and
// holds the fire button while it sees one; it taps each kill-streak ability's
// slot as the ability unlocks, and answers the missile strike's full-screen
// map with the nearest enemy's position. Every press is logged. It does not
// walk: the bots come to it.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {
class VantorPlayer;
}

namespace vantor {

class AutoPilot : public engine::Behaviour {
public:
    // The pilot of the run, kept across scenes.
    static AutoPilot* Create();

    void Update() override;

private:
    void UseAbilities();
    void AnswerStrikeMap();
    void AimAndFire();
    void Fire(bool down);
    // The nearest living enemy's aim point, `seen` when nothing of the map is between.
    bool NearestEnemy(const engine::Vector3& from, bool seen, engine::Vector3& at) const;

    float nextPress_ = 0;
    bool firing_ = false;
};

}  // namespace vantor
