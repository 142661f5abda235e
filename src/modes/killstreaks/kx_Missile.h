#pragma once
// One missile of a strike: falls from its start point and explodes where it
// first touches something. Only the user's copies deal damage; the other
// machines' copies are for show.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor::Addon::KillStreak {

class kx_Missile : public kx_Behaviour {
    KX_BEHAVIOUR(kx_Missile)
public:
    static constexpr const char* kWeaponName = "Missile Gust";

    bool IsNetwork = false;         // a copy on a machine other than the user's
    std::string explosionTemplate;  // the blast's template
    float fallSpeed = 60;           // speed downwards at the start

    void SetInfo(bool isNetwork);
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The blast at the position, with the strike's record; the missile goes.
    void Explote(const engine::Vector3& position);

    bool exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

}  // namespace Vantor::Addon::KillStreak
