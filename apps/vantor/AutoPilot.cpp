/*
 * Plays the local player in a match by feeding the game's own input points. Each frame Update uses
 * an unlocked ability, answers the strike map if it is asking for a position, then aims and holds
 * or releases fire. Strike and aim share NearestEnemy, which differs for them in whether walls
 * count. State kept between frames is the time of the next ability press and whether fire is held.
 */
#include "AutoPilot.h"

#include <limits>

#include "content/Layers.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "modes/killstreaks/hud/kx_AbilityUIBinding.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"

using namespace engine;
namespace KS = Vantor::Addon::KillStreak;

namespace vantor {

namespace {
// Presses wait for the last ability's notice to leave the screen (3 s), so each one is seen.
constexpr float kPressInterval = 4;
// What blocks the view: a collider on any other layer does not hide an enemy.
constexpr int kSightLayers = Layers::Bit(content::layers::kDefault) | Layers::Bit(content::layers::kEnvironment);

// Falls back to the body itself, and can still give null when the actor is gone, so callers have
// to check.
Transform* AimOf(const Vantor::VantorPlayer& actor) {
    if (Transform* aim = actor.AimPosition.get()) return aim;
    return actor.Actor.get();
}
}  // namespace

AutoPilot* AutoPilot::Create() {
    GameObject* object = GameObject::Create("Autoplay Pilot");
    DontDestroyOnLoad(object);
    return object->AddComponent<AutoPilot>();
}

void AutoPilot::Update() {
    Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
    // AimAndFire uses the manager and the player references without testing them, so this check
    // must stay ahead of it. Fire is released here so the button does not stay held once the
    // player is gone.
    if (!manager || !manager->LocalPlayerReferences) {
        Fire(false);
        return;
    }
    UseAbilities();
    AnswerStrikeMap();
    AimAndFire();
}

void AutoPilot::UseAbilities() {
    KS::kx_KillStreakHandler* handler = KS::kx_KillStreakHandler::Instance();
    if (!handler || handler->isExecutingAbility || handler->availableAbilities.empty()) return;
    if (Time::time() < nextPress_) return;
    // Set before the slot is looked up, so a failed lookup also waits the full interval and the
    // warning below is not logged every frame. A press at 10 s allows the next at 14 s.
    nextPress_ = Time::time() + kPressInterval;
    const KS::kx_KillstreakAbilityInfo* ability = handler->availableAbilities.front();
    // A tap on the ability's slot, as a player's finger gives it.
    KS::kx_KillStreakAbilityUI* hud = KS::kx_KillStreakAbilityUI::Instance();
    if (hud)
        for (const auto& [entry, slot] : hud->cacheListItems)
            if (entry == ability && slot)
                if (auto* button = slot->gameObject()->GetComponent<ui::Button>()) {
                    Debug::Log("Autoplay: tapped the ability slot of " + ability->AbilityName);
                    button->onClick.Invoke();
                    return;
                }
    // Reached when the HUD is absent, the ability has no slot in it, or the slot has no button.
    Debug::LogWarning("Autoplay: no slot to tap for " + ability->AbilityName);
}

void AutoPilot::AnswerStrikeMap() {
    Vantor::kx_MiniMap* minimap = Vantor::kx_MiniMap::Instance();
    // A set callback means the map is waiting for a position; otherwise no mark is placed.
    if (!minimap || !minimap->onPositionSelectect) return;
    Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
    GameObject* player = manager ? manager->LocalPlayer.get() : nullptr;
    const Vector3 from = player ? player->transform()->position() : Vector3();
    Vector3 point;
    // Walls are ignored here, so an enemy under cover can be chosen. With no enemy left, the
    // strike goes 30 units ahead of the player, so the map still gets an answer.
    if (!NearestEnemy(from, false, point)) point = from + (player ? player->transform()->forward() * 30 : Vector3());
    Debug::LogFormat("Autoplay: strike at ({0:F1}, {1:F1}, {2:F1})", point.x, point.y, point.z);
    minimap->SetPointMark(point);
}

// Writes the position through at and returns whether one was found; on false, at keeps what the
// caller put there.
bool AutoPilot::NearestEnemy(const Vector3& from, bool seen, Vector3& at) const {
    Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
    if (!manager) return false;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& enemy : manager->GetNonTeamMatePlayers(true)) {
        if (!enemy || !enemy->isAlive) continue;
        Transform* aim = AimOf(*enemy);
        // Skips bodies marked as dying by their object name, even while isAlive is still set.
        if (!aim || aim->gameObject()->name().find("(die)") != std::string::npos) continue;
        const float d = Vector3::Distance(from, aim->position());
        // The distance is compared first, so the line test is spent on nearer candidates alone.
        // With one enemy at 12 behind a wall and one at 20 in the open, seen picks the one at 20,
        // while the strike map gets the one at 12.
        if (d >= best || (seen && Physics::Linecast(from, aim->position(), kSightLayers, QueryTriggerInteraction::Ignore)))
            continue;
        best = d;
        at = aim->position();
    }
    return best < std::numeric_limits<float>::infinity();
}

void AutoPilot::AimAndFire() {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_GameManager::Instance()->LocalPlayerReferences.get();
    Camera* eye = hub->playerCamera.get();
    Vantor::kx_FirstPersonControllerBase* body = hub->firstPersonController.get();
    Vector3 target;
    if (!eye || !body || !NearestEnemy(eye->transform()->position(), true, target)) {
        Fire(false);
        return;
    }
    // LookAt takes a direction, not a point, hence the subtraction of the eye position.
    if (auto* look = body->GetMouseLook()) look->LookAt(target - eye->transform()->position(), true, 1);
    Fire(true);
}

void AutoPilot::Fire(bool down) {
    // Acts on changes alone, so it can be called every frame; FireDown is written once when fire
    // starts and once when it stops.
    if (down == firing_) return;
    firing_ = down;
    if (Vantor::kx_TouchHelper* touch = Vantor::kx_TouchHelper::Instance()) touch->FireDown = down;
}

}  // namespace vantor
