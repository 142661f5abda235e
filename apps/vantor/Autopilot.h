#pragma once
// The runner's pilot (--autoplay): it plays the local player through the
// input layer, as a player at the keyboard would. It faces the nearest enemy
// in sight (in the zombie waves: the nearest living zombie) by moving the
// mouse, walks the navigation mesh towards the nearest enemy while none is in
// sight (or while the one in sight is far), and fires while the aim is on it.
// In capture the flag it heads for the enemy flag, and home while carrying it,
// fighting only the enemies close by; near the enemy flag it runs for it
// without fighting, and the carrier shoots back while it keeps moving home.
// It logs each enemy it takes aim at once. It presses each kill-streak
// ability's key ("KillStreak n") as the ability unlocks, and answers the
// missile strike's full-screen minimap with the nearest enemy's position;
// every press and answer is logged. On a shooting range it stands at the
// firing line and shoots the nearest target in sight, after picking up a
// weapon that lies there (a range hands out no loadout). In the zombie waves,
// while no zombie is close, it repairs a broken barricade it looks at and takes
// rewards in reach.

#include "MouseLook.h"
#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"

namespace vantor {

class Autopilot : public engine::Behaviour {
public:
    // The pilot of the run, kept across scenes.
    static Autopilot* Create();

    void Update() override;
    void OnDisable() override;

private:
    struct Aim {
        engine::Ref<engine::Transform> body;
        engine::Vector3 point;
        float distance = 0;
        bool visible = false;
        bool standStill = false;  // shot from where the pilot stands (a range target)
    };
    bool PickTarget(engine::Transform* self, engine::Transform* camera, Aim& out) const;
    void Turn(engine::Transform* camera, const engine::Vector3& point, bool pitch);
    // Walks the navigation mesh towards `destination`.
    void WalkTowards(engine::Transform* self, engine::Transform* camera, const engine::Vector3& destination);
    // Keeps moving towards `destination` along the navigation mesh without turning the view (it stays
    // on the enemy being fought): the movement keys that point at the path's next corner are held.
    void StrafeTowards(engine::Transform* self, engine::Transform* camera, const engine::Vector3& destination);
    static engine::Vector3 NextCorner(const engine::Vector3& from, const engine::Vector3& destination);
    void Walk(bool on);
    // Holds exactly the movement keys in `keys` (kMoveForward, ...), releasing the others.
    void HoldMoveKeys(int keys);
    static constexpr int kMoveForward = 1, kMoveBackward = 2, kMoveLeft = 4, kMoveRight = 8;
    void Fire(bool on);
    void ReleaseAll();
    void UseAbilities();
    // In the zombie waves while no zombie is within 10 m: holds the interact input on a focused broken
    // barricade (turning to and walking up to a broken one near by), else walks onto a reward in
    // reach. Whether it steered the player this frame.
    bool TendDefences(engine::Transform* self, engine::Transform* camera);
    void Interact(bool on);
    void AnswerStrikeMap(engine::Transform* self);
    // On a range without a gun in hand: walks to the nearest weapon lying there and presses "Interact".
    bool FetchWeapon(engine::Transform* self, engine::Transform* camera);

    MouseLook look_;
    int moveKeys_ = 0;  // the movement keys held
    bool firing_ = false, interacting_ = false;
    int lastTended_ = 0;  // the instance id of the barricade or reward last logged
    bool carrying_ = true;  // whether the local player carried the enemy flag when last logged
    int fireFrames_ = 0;
    int lastTarget_ = 0;  // the instance id of the enemy last logged
    float nextAbility_ = 0;  // no ability key before this time
    engine::KeyCode abilityKey_ = engine::KeyCode::None;  // held for one frame
    engine::KeyCode interactKey_ = engine::KeyCode::None;  // held for one frame
    float nextInteract_ = 0;
};

}  // namespace vantor
