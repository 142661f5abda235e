// The pilot's care of the zombie map's defences: repairs and rewards while
// no zombie is close.

#include <limits>

#include "Autopilot.h"
#include "RunnerInput.h"
#include "foundation/net/VantorPlayer.h"
#include "match/flow/kx_GameManager.h"
#include "modes/zombies/kx_ZMReward.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

using namespace engine;

namespace vantor {

namespace {

// Meant to be above the two distances below, so the pilot turns back to fighting before a zombie
// reaches the barricade or reward it is heading for.
constexpr float kZombieClearance = 10;  // no tending while a zombie is nearer
constexpr float kBarricadeReach = 8;    // a broken barricade this near is walked up to
constexpr float kRepairDistance = 1.8f;
constexpr float kRewardReach = 8;

InputSystem& Input() { return Engine::Current().GetService<InputSystem>(); }

// Measures the full 3D distance and compares strictly, so a living zombie at exactly 10 m does not
// yet stop the tending. Without a game manager the answer is false.
bool ZombieWithin(const Vector3& here, float distance) {
    const Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
    if (!manager) return false;
    for (const auto& zombie : manager->GetZombies())
        if (zombie && zombie->isAlive && zombie->Actor && Vector3::Distance(zombie->Actor->position(), here) < distance)
            return true;
    return false;
}

// Distance over the ground with the height dropped, so the height of an object's pivot does not
// make it seem farther: (0, 3, 0) and (3, 0, 4) are 5 apart.
float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

// A health reward at full health would stay where it lies.
bool Worth(const Vantor::kx_ZMReward& reward) {
    if (reward.rewardItem != Vantor::RewardItem::Health) return true;
    Vantor::kx_PlayerHealthManagerBase* health = Vantor::kx_ZMReward::HealthManager();
    return health && health->GetHealth() < health->GetMaxHealth();
}

// Nothing solid (a wall, a barricade) between the player and the reward.
bool InSight(const Vector3& here, const Vantor::kx_ZMReward& reward) {
    // Both ends are lifted so that the ray runs above the floor instead of along it.
    const Vector3 from = here + Vector3(0, 0.6f, 0);
    const Vector3 to = reward.transform()->position() + Vector3(0, 0.2f, 0);
    RaycastHit hit;
    if (!Physics::Raycast(from, (to - from).normalized(), hit, Vector3::Distance(from, to), Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
        return true;
    // The ray may also end on the reward's own collider. Comparing the roots accepts a hit on any
    // part of its hierarchy.
    return hit.transform() && hit.transform()->root() == reward.transform()->root();
}

}  // namespace

void Autopilot::Interact(bool on) {
    // Sends input only on a change, so callers can state the wanted state each frame without
    // pressing the key again.
    if (on == interacting_) return;
    interacting_ = on;
    const KeyCode key = BoundKey("Interact", KeyCode::F);
    if (on)
        Input().PressKey(key);
    else
        Input().ReleaseKey(key);
}

bool Autopilot::TendDefences(Transform* self, Transform* camera) {
    const Vantor::kx_ZWSBarricadeManager* barricades = Vantor::kx_ZWSBarricadeManager::Instance();
    const Vector3 here = self->position();
    // The key has to come up before control goes back, or interact would stay held through the
    // fight.
    if (!barricades || ZombieWithin(here, kZombieClearance)) {
        Interact(false);
        return false;
    }
    const auto logOnce = [this](const Object& what, const std::string& line) {
        if (what.GetInstanceID() == lastTended_) return;
        lastTended_ = what.GetInstanceID();
        Debug::Log(line);
    };
    Vantor::kx_ZWSBarricade* nearest = nullptr;
    float best = kBarricadeReach;
    for (const auto& [id, ref] : barricades->allBarricades) {
        Vantor::kx_ZWSBarricade* barricade = ref.get();
        if (!barricade || !barricade->CanRepair()) continue;
        // A focused barricade ends the search at once, even when a nearer one was already found,
        // because the repair input can act on it right now.
        if (barricade->isFocused) {
            logOnce(*barricade, "Autoplay: repairing " + barricade->gameObject()->name());
            Walk(false);
            Interact(true);
            return true;
        }
        const float d = Flat(barricade->transform()->position(), here);
        if (d < best) {
            best = d;
            nearest = barricade;
        }
    }
    // Nothing is focused any more, so a key held for an earlier repair is let go before the pilot
    // moves on.
    Interact(false);
    if (nearest) {
        Turn(camera, nearest->transform()->position(), true);
        // At 5 m the pilot walks; at 1.5 m it stands but keeps turning until the barricade gains
        // focus. Both cases count as steering.
        Walk(best > kRepairDistance);
        return true;
    }
    Vantor::kx_ZMReward* reward = nullptr;
    best = kRewardReach;
    for (Vantor::kx_ZMReward* candidate : FindObjectsOfType<Vantor::kx_ZMReward>()) {
        // The ray cast comes last, so it runs just for rewards that pass the cheaper checks.
        if (candidate->taken() || candidate->isDestroying() || !Worth(*candidate) || !InSight(here, *candidate)) continue;
        const float d = Flat(candidate->transform()->position(), here);
        if (d < best) {
            best = d;
            reward = candidate;
        }
    }
    if (!reward) return false;
    logOnce(*reward, "Autoplay: taking the reward " + reward->gameObject()->name());
    WalkTowards(self, camera, reward->transform()->position());
    return true;
}

}  // namespace vantor
