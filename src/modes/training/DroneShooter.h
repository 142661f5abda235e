#pragma once
// A drone or turret that fires plain projectiles straight ahead at a fixed
// rate, with a muzzle effect and a shot sound. Purely local: nothing is sent
// over the network and the projectiles carry no damage of their own.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Templates.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor {

class DroneShooter : public engine::Behaviour {
public:
    engine::Template bulletTemplate;            // the projectile to create
    engine::Ref<engine::Transform> firePoint;   // position, rotation and direction of each shot
    float fireRate = 1;                         // shots per second
    float bulletSpeed = 20;                     // units per second
    float bulletLifetime = 5;                   // seconds until a projectile is destroyed
    engine::Ref<engine::GameObject> weaponVFX;  // its particle system plays on each shot
    std::shared_ptr<engine::AudioClip> shootSFX;
    engine::Ref<engine::AudioSource> audioSource;  // the object's own, added when missing
    float nextFireTime = 0;                     // time of the next shot

    void Awake() override;
    void Update() override;

    int shotsFired() const { return shots_; }

private:
    void Fire();
    void PlayMuzzleEffect();

    int shots_ = 0;
    bool rateWarned_ = false;
};

}  // namespace Vantor
