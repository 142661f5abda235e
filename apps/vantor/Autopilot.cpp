#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RangeAim.h"
#include "RunnerInput.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/VantorPlayer.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/ctf/kx_CaptureOfFlag.h"
#include "modes/ctf/kx_FlagPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/pickups/kx_GunPickUp.h"

using namespace engine;

namespace vantor {

namespace {

constexpr float kSightRange = 60;       // farther enemies are walked to, not shot at
constexpr float kCloseEnough = 18;      // an enemy in sight nearer than this is shot from where the pilot stands
constexpr float kDashDistance = 8;      // this near the enemy flag the pilot runs for it, fighting no one
constexpr float kChestHeight = 1.1f;    // where the pilot aims on a body without its own aim point
constexpr int kFireHold = 6, kFireCycle = 8;  // frames the trigger is held of each cycle (semi-automatic guns too)
// Ability presses wait for the last ability's notice to leave the screen (3 s), so each one is seen.
constexpr float kAbilityInterval = 4;
// How near the pilot walks to a weapon lying on a range before it picks it up.
constexpr float kPickupReach = 0.8f;

InputSystem& Input() { return Engine::Current().GetService<InputSystem>(); }

// The enemies of the local player: the living zombies in the zombie waves, else the other side's players and bots.
std::vector<std::shared_ptr<Vantor::VantorPlayer>> Enemies() {
    const Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
    if (!manager) return {};
    std::vector<std::shared_ptr<Vantor::VantorPlayer>> zombies = manager->GetZombies();
    if (!zombies.empty()) return zombies;
    return manager->GetNonTeamMatePlayers(true);
}

// In capture the flag: where the pilot heads while no enemy is close, the enemy flag, or home while
// carrying it. False in other modes.
bool FlagGoal(Vector3& goal, bool& carrying) {
    const Vantor::kx_CaptureOfFlag* mode = Vantor::kx_CaptureOfFlag::Instance();
    if (!mode || !mode->isActive) return false;
    const Vantor::Team own = Vantor::kx_Vantor::LocalPlayer::Team;
    if (own != Vantor::Team::Team1 && own != Vantor::Team::Team2) return false;
    Vantor::kx_FlagPoint* enemy = mode->GetFlag(Vantor::kx_CaptureOfFlag::GetOppositeTeam(own));
    Vantor::kx_FlagPoint* home = mode->GetFlag(own);
    if (!enemy || !home) return false;
    const std::int32_t view = Vantor::kx_Vantor::LocalPlayer::ViewID();
    carrying = view > 0 && enemy->CarrierViewID() == view;
    goal = carrying ? home->originalPos : enemy->transform()->position();
    return true;
}

}  // namespace

Autopilot* Autopilot::Create() {
    GameObject* object = GameObject::Create("Autopilot");
    DontDestroyOnLoad(object);
    Debug::Log("Autoplay: the pilot plays the local player");
    return object->AddComponent<Autopilot>();
}

void Autopilot::OnDisable() { ReleaseAll(); }

bool Autopilot::PickTarget(Transform* self, Transform* camera, Aim& out) const {
    const Vector3 eye = camera->position();
    const Transform* own = self->root();
    if (OnRange()) {
        RangeAim aim;
        if (!PickRangeTarget(eye, own, aim)) return false;
        out.body = aim.body;
        out.point = aim.point;
        out.distance = aim.distance;
        out.visible = true;
        out.standStill = true;
        return true;
    }
    bool found = false, foundVisible = false;
    for (const auto& enemy : Enemies()) {
        if (!enemy || !enemy->isAlive || !enemy->Actor) continue;
        Transform* body = enemy->Actor.get();
        if (body->gameObject()->name().find("(die)") != std::string::npos) continue;
        const Transform* aim = enemy->AimPosition.get();
        const Vector3 point = aim && aim != body ? aim->position() : body->position() + Vector3(0, kChestHeight, 0);
        const float distance = Vector3::Distance(eye, point);
        bool visible = false;
        if (distance < kSightRange) {
            // In sight when the first solid thing on the line that is not the pilot's own body is the enemy's.
            std::vector<RaycastHit> hits =
                Physics::RaycastAll(eye, (point - eye).normalized(), distance, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore);
            std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
            visible = true;
            for (const RaycastHit& hit : hits) {
                const Transform* hitRoot = hit.transform() ? hit.transform()->root() : nullptr;
                if (hitRoot == own) continue;
                visible = hitRoot == body->root();
                break;
            }
        }
        // The nearest in sight, else the nearest of all.
        const bool better = !found || (visible && !foundVisible) || (visible == foundVisible && distance < out.distance);
        if (!better) continue;
        out.body = body;
        out.point = point;
        out.distance = distance;
        out.visible = visible;
        found = true;
        foundVisible = visible;
    }
    return found;
}

void Autopilot::Turn(Transform* camera, const Vector3& point, bool pitch) {
    Input().MoveMouseBy(look_.TurnTowards(camera->position(), camera->forward(), point, pitch));
}

void Autopilot::Walk(bool on) { HoldMoveKeys(on ? kMoveForward : 0); }

void Autopilot::HoldMoveKeys(int keys) {
    static const char* const kActions[] = {"Forward", "Backward", "Left", "Right"};
    static const KeyCode kFallbacks[] = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        if ((keys & bit) == (moveKeys_ & bit)) continue;
        const KeyCode key = BoundKey(kActions[i], kFallbacks[i]);
        if (keys & bit)
            Input().PressKey(key);
        else
            Input().ReleaseKey(key);
    }
    moveKeys_ = keys;
}

void Autopilot::Fire(bool on) {
    const KeyCode key = BoundKey("Fire", KeyCode::Mouse0);
    if (!on) {
        fireFrames_ = 0;
        if (firing_) Input().ReleaseKey(key);
        firing_ = false;
        return;
    }
    const bool hold = fireFrames_++ % kFireCycle < kFireHold;
    if (hold == firing_) return;
    firing_ = hold;
    if (hold)
        Input().PressKey(key);
    else
        Input().ReleaseKey(key);
}

void Autopilot::ReleaseAll() {
    Walk(false);
    Fire(false);
    Interact(false);
    if (abilityKey_ != KeyCode::None) Input().ReleaseKey(abilityKey_);
    abilityKey_ = KeyCode::None;
    if (interactKey_ != KeyCode::None) Input().ReleaseKey(interactKey_);
    interactKey_ = KeyCode::None;
    look_.Reset();
}

void Autopilot::Update() {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    Transform* camera = hub ? hub->PlayerCameraTransform() : nullptr;
    if (!hub || !camera) return ReleaseAll();

    // How far the last moves turned the view (the look's sensitivity is the player's setting).
    look_.Observe(camera->forward());
    UseAbilities();
    AnswerStrikeMap(hub->transform());
    if (FetchWeapon(hub->transform(), camera)) return;

    Aim target;
    const bool haveTarget = PickTarget(hub->transform(), camera, target);
    Vector3 goal;
    bool carrying = false;
    const bool flags = FlagGoal(goal, carrying);
    if (flags && carrying != carrying_) {
        carrying_ = carrying;
        Debug::Log(carrying ? "Autoplay: carrying the enemy flag home" : "Autoplay: heading for the enemy flag");
    }
    if (TendDefences(hub->transform(), camera)) return Fire(false);
    if (!haveTarget && !flags) {
        Walk(false);
        Fire(false);
        return;
    }
    if (!haveTarget) {
        Fire(false);
        return WalkTowards(hub->transform(), camera, goal);
    }
    if (const int id = target.body->gameObject()->GetInstanceID(); id != lastTarget_) {
        lastTarget_ = id;
        Debug::LogFormat("Autoplay: target {0} at {1} m{2}", target.body->gameObject()->name(),
                         static_cast<int>(std::lround(target.distance)), target.visible ? "" : " (out of sight)");
    }
    // In capture the flag only an enemy close by is fought. Near the enemy flag the pilot runs for it
    // rather than turn to the defenders: one who stood to fight every defender that came was pinned a
    // few steps short of the flag until shot down. The carrier does not stop: it shoots back at an
    // enemy close by while it keeps moving home (stepping aside or back as the path turns); one who
    // stopped to fight was shot down short of the base, one who never shot back mostly by the
    // defenders beside the flag.
    const float toGoal = flags ? Vector3::Distance(hub->transform()->position(), goal) : 0.0f;
    const bool dash = flags && !carrying && toGoal <= kDashDistance;
    const float fightRange = !flags ? kSightRange : dash ? 0.0f : kCloseEnough;
    if (target.visible && target.distance <= fightRange) {
        Turn(camera, target.point, true);
        const Vector3 want = target.point - camera->position();
        const float off = Vector3::Angle(camera->forward(), want);
        const float tolerance = std::max(2.0f, std::atan2(0.3f, std::max(target.distance, 0.1f)) * Mathf::Rad2Deg);
        Fire(off <= tolerance);
        if (carrying) return StrafeTowards(hub->transform(), camera, goal);
        Walk(!target.standStill && target.distance > kCloseEnough);
        return;
    }
    Fire(false);
    WalkTowards(hub->transform(), camera, flags ? goal : target.body->position());
}

Vector3 Autopilot::NextCorner(const Vector3& from, const Vector3& destination) {
    NavMeshPath path;
    if (NavMesh::CalculatePath(from, destination, NavMesh::AllAreas, path))
        for (const Vector3& corner : path.corners)
            if (Vector3::Distance(Vector3(corner.x, from.y, corner.z), from) > 0.6f) return corner;
    return destination;
}

void Autopilot::WalkTowards(Transform* self, Transform* camera, const Vector3& destination) {
    // Along the navigation mesh, facing the path's next corner.
    const Vector3 next = NextCorner(self->position(), destination);
    Turn(camera, Vector3(next.x, camera->position().y, next.z), false);
    Walk(true);
}

void Autopilot::StrafeTowards(Transform* self, Transform* camera, const Vector3& destination) {
    // The path's next corner as seen from the view: ahead, behind, left or right of it (two keys on a diagonal).
    const Vector3 from = self->position();
    const Vector3 next = NextCorner(from, destination);
    const Vector3 way(next.x - from.x, 0, next.z - from.z);
    if (way.sqrMagnitude() < 0.01f) return Walk(false);
    const float off = Mathf::DeltaAngle(MouseLook::Yaw(camera->forward()), MouseLook::Yaw(way)) * Mathf::Deg2Rad;
    const float ahead = std::cos(off), aside = std::sin(off);
    constexpr float kShare = 0.38f;  // about 67 degrees either side of an axis
    int keys = 0;
    if (ahead > kShare) keys |= kMoveForward;
    if (ahead < -kShare) keys |= kMoveBackward;
    if (aside < -kShare) keys |= kMoveLeft;
    if (aside > kShare) keys |= kMoveRight;
    HoldMoveKeys(keys);
}

bool Autopilot::FetchWeapon(Transform* self, Transform* camera) {
    if (interactKey_ != KeyCode::None) {
        Input().ReleaseKey(interactKey_);
        interactKey_ = KeyCode::None;
    }
    if (!OnRange()) return false;
    const Vantor::kx_PlayerReferences* hub = self->GetComponent<Vantor::kx_PlayerReferences>();
    const Vantor::kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr;
    if (!guns) return false;
    if (const Vantor::kx_Gun* gun = guns->GetCurrentWeapon()) {
        // An empty magazine is reloaded with the key, once a second.
        if (gun->bulletsLeft() == 0 && Time::time() >= nextInteract_) {
            nextInteract_ = Time::time() + 1;
            interactKey_ = BoundKey("Reload", KeyCode::R);
            Input().PressKey(interactKey_);
        }
        return false;
    }
    Vantor::kx_GunPickUp* pickup = NearestWeaponPickup(self->position());
    if (!pickup) return false;
    Fire(false);
    const Vector3 at = pickup->transform()->position();
    const float away = Vector3::Distance(Vector3(at.x, self->position().y, at.z), self->position());
    if (!pickup->localInsideTrigger) {
        // Within reach and still not noticed: the pick-up is not counting yet (its first seconds).
        if (away > kPickupReach) WalkTowards(self, camera, at);
        else Walk(false);
        return true;
    }
    Walk(false);
    if (Time::time() < nextInteract_) return true;
    nextInteract_ = Time::time() + 0.5f;
    Debug::LogFormat("Autoplay: picking up the {0} lying at the firing line", pickup->gameObject()->name());
    interactKey_ = BoundKey("Interact", KeyCode::E);
    Input().PressKey(interactKey_);
    return true;
}

void Autopilot::UseAbilities() {
    // A key pressed last frame goes up.
    if (abilityKey_ != KeyCode::None) {
        Input().ReleaseKey(abilityKey_);
        abilityKey_ = KeyCode::None;
        return;
    }
    namespace KS = Vantor::Addon::KillStreak;
    KS::kx_KillStreakHandler* handler = KS::kx_KillStreakHandler::Instance();
    if (!handler || handler->isExecutingAbility || handler->availableAbilities.empty()) return;
    if (Time::time() < nextAbility_) return;
    nextAbility_ = Time::time() + kAbilityInterval;
    const KS::kx_KillstreakAbilityInfo* ability = handler->availableAbilities.front();
    const int slot = ability->Index + 1;
    abilityKey_ = BoundKey("KillStreak " + std::to_string(slot), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + slot));
    Debug::LogFormat("Autoplay: pressed \"KillStreak {0}\" for {1}", slot, ability->AbilityName);
    Input().PressKey(abilityKey_);
}

void Autopilot::AnswerStrikeMap(Transform* self) {
    Vantor::kx_MiniMap* minimap = Vantor::kx_MiniMap::Instance();
    if (!minimap || !minimap->onPositionSelectect) return;
    // The nearest living enemy, else a point ahead.
    Vector3 point = self->position() + self->forward() * 30;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& enemy : Enemies()) {
        if (!enemy || !enemy->isAlive || !enemy->Actor) continue;
        const float d = Vector3::Distance(self->position(), enemy->Actor->position());
        if (d >= best) continue;
        best = d;
        point = enemy->Actor->position();
    }
    Debug::LogFormat("Autoplay: strike at ({0:F1}, {1:F1}, {2:F1})", point.x, point.y, point.z);
    minimap->SetPointMark(point);
}

}  // namespace vantor
