/*
 * Plays the tutorial unattended as a state machine that Update advances once per frame, from the
 * menu through the button, the guided steps and the test match to the end of the run. Guide reads
 * the current dialog from the tutorial manager and chooses one action for the frame: fetch a
 * weapon, shoot, touch a control or walk. Those actions become key presses and mouse moves on the
 * engine's InputSystem, and walking_, firing_ and tapped_ remember what is held so that it can be
 * let go again. Finish is the one way out: it releases the input, logs the counts and quits with
 * an exit code.
 */
#include "TutorialDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "RunnerInput.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_Lobby.h"
#include "content/login/LoginScene.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "content/lobby/LobbyScene.h"
#include "content/lobby/TutorialButton.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/TutorialProgress.h"
#include "modes/tutorial/zt_Tutorial.h"
#include "modes/tutorial/zt_TutorialManager.h"
#include "modes/tutorial/zt_TutorialTrigger.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMesh.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/pickups/kx_GunPickUp.h"

using namespace engine;
using Vantor::DialogKey;
using Vantor::TriggerType;
using Vantor::zt_TutorialTrigger;

namespace vantor {

namespace {

constexpr const char* kTutorialScene = "Tutorial";
constexpr float kLobbyConnectGrace = 1.0f;  // a moment on the menu before a guest names itself
constexpr float kButtonWait = 15.0f;        // seconds the button has to reach the tutorial
constexpr float kLeftLinger = 1.0f;         // seconds on the next scene before the run ends
// Compared with a distance on the ground plane, because FetchWeapon puts the pick-up at the
// player's height before measuring.
constexpr float kPickupReach = 1.2f;

InputSystem& Input() { return Engine::Current().GetService<InputSystem>(); }

// The trigger the current step waits for: not fired yet, its object shown.
zt_TutorialTrigger* PendingTrigger(DialogKey step) {
    for (zt_TutorialTrigger* t : FindObjectsOfType<zt_TutorialTrigger>(false)) {
        // onEnd names the step that a trigger completes, so it is what ties a trigger to the
        // current dialog. Targets are skipped here because ShootTargets picks those by distance.
        if (t->alreadyClicked || t->triggerType == TriggerType::Target || t->onEnd != step) continue;
        if (!t->gameObject()->activeInHierarchy()) continue;
        return t;
    }
    return nullptr;
}

// The key a step's control is pressed with before its zone, if any.
KeyCode StepKey(DialogKey step) {
    // Steps without a control of their own give KeyCode::None, which Tap ignores.
    switch (step) {
        case DialogKey::Crouch: return BoundKey("Crouch", KeyCode::C);
        case DialogKey::Jump: return BoundKey("Jump", KeyCode::Space);
        default: return KeyCode::None;
    }
}

Vantor::zt_Tutorial* Mode() {
    for (Vantor::zt_Tutorial* mode : FindObjectsOfType<Vantor::zt_Tutorial>(true))
        if (mode->claimed()) return mode;
    return nullptr;
}

}  // namespace

TutorialDriver* TutorialDriver::Create(double capSeconds) {
    GameObject* object = GameObject::Create("Tutorial Driver");
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<TutorialDriver>();
    // Has to be set before the first Update: with the member's default of 0 the cap test there
    // would compare the time with -0.5 and end the run at once.
    driver->cap_ = capSeconds;
    Debug::Log(std::string("Tutorial: the run plays the tutorial from the lobby (\"") + Vantor::TutorialProgress::kKey +
               "\" " + std::to_string(Vantor::TutorialProgress::Get()) + ")");
    return driver;
}

void TutorialDriver::Prepare(bool keepProgress) {
    if (!keepProgress) Vantor::TutorialProgress::Set(0);
    // An account client that already exists is left alone. A new one has to outlive scene loads,
    // or it would be gone by the time the lobby is up.
    if (!Vantor::kx_DataBase::Instance()) {
        GameObject* account = GameObject::Create(content::login::kAccountClientTemplate);
        account->AddComponent<Vantor::kx_DataBase>();
        DontDestroyOnLoad(account);
    }
}

// Builds the line from its arguments alone. Summary(9, 3, 1, 0, true) gives "Tutorial: steps 9,
// targets 3, test match rTs1 1 rTs2 0, completed".
std::string TutorialDriver::Summary(int steps, int targets, int team1, int team2, bool completed) {
    return "Tutorial: steps " + std::to_string(steps) + ", targets " + std::to_string(targets) + ", test match rTs1 " +
           std::to_string(team1) + " rTs2 " + std::to_string(team2) + (completed ? ", completed" : ", not completed");
}

// The keys are pressed on a service that outlasts this component, so they must be let go when it
// is switched off.
void TutorialDriver::OnDisable() { ReleaseAll(); }

void TutorialDriver::Finish(const std::string& why, int exitCode) {
    // The first reason wins: once step_ is Done, later calls neither log again nor change the exit
    // code.
    if (step_ == Step::Done) return;
    step_ = Step::Done;
    ReleaseAll();
    Debug::Log("Tutorial: " + why);
    Debug::Log(Summary(steps_, targets_, team1_, team2_, completed_));
    Application::Quit(exitCode);
}

void TutorialDriver::Update() {
    if (step_ == Step::Done) return;
    // Checked before any step, half a second ahead of the cap. With cap_ at 900 the run ends at
    // 899.5 s of unscaled time with exit code 1, whichever step it is in.
    if (Time::unscaledTime() >= cap_ - 0.5) return Finish("the run's time cap is reached", 1);
    // A key tapped in the last frame is let go here, so a tap stays down from one Update to the
    // next. This comes before the step, which may tap a new key in the same frame.
    if (tapped_ != KeyCode::None) {
        Input().ReleaseKey(tapped_);
        tapped_ = KeyCode::None;
    }
    const std::string scene = SceneManager::GetActiveScene().name();
    net::NetworkService& network = net::Network();
    switch (step_) {
        case Step::Menu: {
            if (scene == kTutorialScene) {
                step_ = Step::Guide;
                return;
            }
            if (scene != content::lobby::kLobbyScene) return;
            // Negative means the lobby has not been seen yet. The first frame there starts the
            // clock for the grace period.
            if (menuSince_ < 0) menuSince_ = Time::unscaledTime();
            Vantor::kx_Lobby* lobby = Vantor::kx_Lobby::Instance();
            Vantor::kx_LobbyUI* screens = Vantor::kx_LobbyUI::Instance();
            if (!lobby || !screens) return;
            // A guest's name is confirmed only when the lobby has one cached and the menu has been
            // up for a second. The return leaves the connection check to a later frame.
            if (screens->currentWindow == "player name" && !lobby->CachePlayerName.empty() &&
                Time::unscaledTime() - menuSince_ >= kLobbyConnectGrace) {
                screens->EnterName(lobby->CachePlayerName);
                return;
            }
            // Both the lobby's own state and the network must report readiness, otherwise the
            // driver looks again next frame.
            if (lobby->connectionState != Vantor::kx_Lobby::LobbyConnectionState::Connected || !network.InLobby()) return;
            for (ui::Button* button : FindObjectsOfType<ui::Button>(false)) {
                // The button is found by its object's name and passed over while it cannot be
                // pressed. If none qualifies the step stays on Menu and the search repeats,
                // limited only by the run's cap.
                if (button->gameObject()->name() != content::lobby::kTutorialButton || !button->interactable()) continue;
                Debug::Log("Tutorial: pressed \"TUTORIAL\" while connected to the room service");
                button->Press();
                step_ = Step::Asked;
                askedAt_ = Time::unscaledTime();
                return;
            }
            return;
        }
        case Step::Asked:
            if (scene == kTutorialScene) {
                Debug::Log(std::string("Tutorial: in the scene, connected ") + (network.IsConnected() && !network.OfflineMode() ? "online" : "offline"));
                // The stored progress decides what the scene will play: the guided steps when they
                // are still open, otherwise the test match straight away.
                step_ = Vantor::TutorialProgress::IsOver() ? Step::TestMatch : Step::Guide;
                return;
            }
            if (Time::unscaledTime() - askedAt_ >= kButtonWait) Finish("the button did not reach the tutorial", 1);
            return;
        case Step::Guide:
            // Only a different scene name counts as leaving. Loading the tutorial scene again
            // passes this test and is recognised in Guide through countdownSeen_.
            if (scene != kTutorialScene) return Finish("the guide left the scene", 1);
            return Guide();
        case Step::TestMatch:
            return TestMatch();
        case Step::Left:
            if (Time::unscaledTime() - leftAt_ >= kLeftLinger) Finish("the tutorial's scene is left");
            return;
        case Step::Done: return;
    }
}

void TutorialDriver::Guide() {
    Vantor::zt_TutorialManager* manager = Vantor::zt_TutorialManager::Instance();
    if (!manager) return;
    // Keeps the highest count seen, so a manager that starts again from zero does not lower the
    // result.
    targets_ = std::max(targets_, manager->currentTargetHit);
    // The last trigger stores the guided part as done and counts down to the test match.
    for (zt_TutorialTrigger* t : FindObjectsOfType<zt_TutorialTrigger>(false))
        if (t->countingDown()) {
            // Keys are released and the text logged once, on the first frame of the countdown.
            // Later frames only wait.
            if (!countdownSeen_) {
                countdownSeen_ = true;
                ReleaseAll();
                Debug::Log("Tutorial: the countdown runs (\"" + (manager->realText ? manager->realText->text() : std::string()) + "\")");
            }
            return;
        }
    // A countdown was seen earlier and no trigger is counting now, which is how the change to the
    // test match is noticed.
    if (countdownSeen_) {
        // The scene has been loaded again: the test match.
        step_ = Step::TestMatch;
        return;
    }
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    // Without a player or camera there is nothing to steer, and a held key would otherwise stay
    // down while waiting.
    if (!hub || !hub->PlayerCameraTransform()) return ReleaseAll();
    const DialogKey current = manager->currentDialog();
    // Compared as integers so that stepKey_ can start at -1, for no dialog handled yet.
    if (static_cast<int>(current) != stepKey_) {
        stepKey_ = static_cast<int>(current);
        stepSince_ = Time::time();
        // Welcome and None are not counted as steps, so Welcome followed by Crouch leaves steps_
        // at 1.
        if (current != DialogKey::Welcome && current != DialogKey::None) ++steps_;
        // Must come before the Tap below, which it would otherwise undo in the same frame.
        ReleaseAll();
        Debug::LogFormat("Tutorial: step {0} (\"{1}\")", std::string(Vantor::DialogKeyName(current)),
                         manager->realText ? manager->realText->text() : std::string());
        // Crouch is pressed as soon as its step begins. Jump is held back because it has to happen
        // close to the zone, further down.
        if (const KeyCode key = StepKey(current); key != KeyCode::None && current != DialogKey::Jump) Tap(key);
    }
    // The dialog shows before its step can be taken.
    if (Time::time() - stepSince_ < 0.5f) return;
    // Fetching goes first: true means the player was already steered this frame, and a second
    // destination would fight with it.
    if (FetchWeapon(current)) return;

    if (current == DialogKey::Fire) {
        if (ShootTargets()) return;
        Fire(false);
        Walk(false);
        return;
    }
    zt_TutorialTrigger* trigger = PendingTrigger(current);
    if (!trigger) return ReleaseAll();
    if (trigger->triggerType == TriggerType::Touch) {
        Walk(false);
        // At most one attempt per second. nextTouch_ is shared with the jump and the reload, so
        // each of them also delays the others.
        if (Time::time() < nextTouch_) return;
        nextTouch_ = Time::time() + 1.0f;
        TouchControl(trigger);
        return;
    }
    // A zone: walked into.
    Transform* self = hub->transform();
    const Vector3 at = trigger->transform()->position();
    // The trigger is moved to the player's height first, so only ground distance counts: a zone 2
    // units away and 3 units higher is 2 away, near enough to jump. The jump repeats every second
    // until the step changes.
    const float away = Vector3::Distance(Vector3(at.x, self->position().y, at.z), self->position());
    if (current == DialogKey::Jump && away < 2.5f && Time::time() >= nextTouch_) {
        nextTouch_ = Time::time() + 1.0f;
        Tap(StepKey(current));
    }
    WalkTowards(at);
}

bool TutorialDriver::FetchWeapon(DialogKey current) {
    // The rifle is wanted from its step on, the pistol from its own.
    const int wanted = current == DialogKey::GunPickup || current == DialogKey::AfterPickup || current == DialogKey::Fire ? 1
                       : static_cast<int>(current) >= static_cast<int>(DialogKey::GunPickupSecond) &&
                               current != DialogKey::TutorialOver && current != DialogKey::TestGame
                           ? 2
                           : 0;
    // wanted is the number of weapons the player should have collected by this step. At Fire it is
    // 1, so with pickedUp_ at 0 the rifle is fetched. From GunPickupSecond on it is 2, which
    // relies on the later steps having higher values in DialogKey.
    if (pickedUp_ >= wanted) return false;
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub) return false;
    Transform* self = hub->transform();
    Vantor::kx_GunPickUp* nearest = nullptr;
    float best = 0;
    for (Vantor::kx_GunPickUp* pickup : FindObjectsOfType<Vantor::kx_GunPickUp>()) {
        const Vector3 p = pickup->transform()->position();
        const float d = Vector3::Distance(Vector3(p.x, self->position().y, p.z), self->position());
        // Testing nearest first lets best start at 0. At equal distance the earlier pick-up is
        // kept.
        if (nearest && d >= best) continue;
        nearest = pickup;
        best = d;
    }
    if (!nearest) return false;
    // Being inside the pick-up's trigger is enough even when its centre is out of reach. Until
    // either holds, the player keeps walking and the trigger finger is lifted.
    if (best > kPickupReach && !nearest->localInsideTrigger) {
        Fire(false);
        WalkTowards(nearest->transform()->position());
        return true;
    }
    Walk(false);
    Debug::Log("Tutorial: picking up " + nearest->gameObject()->name());
    // The pick-up's trigger does not notice the player's controller: the weapon is taken as its "Interact" would.
    nearest->PickUp();
    ++pickedUp_;
    return true;
}

// Only gives the input and does not mark the trigger as done. Guide ignores the result and comes
// back after a second for as long as PendingTrigger still returns this trigger.
bool TutorialDriver::TouchControl(zt_TutorialTrigger* trigger) {
    GameObject* control = trigger->gameObject();
    // The pilot plays with the desktop controls, which draw no touch canvas: the step takes the control's own input.
    const std::string& action = trigger->desktopAction;
    Debug::LogFormat("Tutorial: {0} with the desktop controls ({1})", action, control->name());
    if (action == zt_TutorialTrigger::kLookAction) {
        Input().MoveMouseBy(Vector2(40, 0));
    } else if (action == zt_TutorialTrigger::kAimAction) {
        Tap(BoundKey("Aim", KeyCode::Mouse1));
    } else if (action == zt_TutorialTrigger::kWeaponChangeAction) {
        Tap(BoundKey("Weapon2", KeyCode::Alpha2));
    } else {
        return false;
    }
    return true;
}

bool TutorialDriver::ShootTargets() {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    Transform* camera = hub ? hub->PlayerCameraTransform() : nullptr;
    if (!camera) return false;
    const Vantor::kx_GunManager* guns = hub->gunManager.get();
    if (guns)
        if (const Vantor::kx_Gun* gun = guns->GetCurrentWeapon(); gun && gun->bulletsLeft() == 0 && Time::time() >= nextTouch_) {
            nextTouch_ = Time::time() + 1;
            Tap(BoundKey("Reload", KeyCode::R));
        }
    zt_TutorialTrigger* aim = nullptr;
    float best = 0;
    for (zt_TutorialTrigger* t : FindObjectsOfType<zt_TutorialTrigger>(false)) {
        if (t->triggerType != TriggerType::Target || t->isHit) continue;
        const float d = Vector3::Distance(camera->position(), t->transform()->position());
        if (aim && d >= best) continue;
        aim = t;
        best = d;
    }
    // False tells Guide that no target is left to hit, and it then stops firing and walking.
    if (!aim) return false;
    Walk(false);
    const Vector3 point = aim->transform()->position();
    Turn(point, true);
    const float off = Vector3::Angle(camera->forward(), point - camera->position());
    // The allowed error is the angle that 0.3 units cover at the target's distance, but at least
    // 1.5 degrees. At 5 units that is about 3.4 degrees; at 20 units it would be about 0.9, so 1.5
    // applies. The 0.1 floor limits the angle at very short range.
    Fire(off <= std::max(1.5f, std::atan2(0.3f, std::max(best, 0.1f)) * Mathf::Rad2Deg));
    return true;
}

void TutorialDriver::TestMatch() {
    const std::string scene = SceneManager::GetActiveScene().name();
    if (scene == kTutorialScene) {
        const auto room = Vantor::kx_RoomNetwork::CurrentRoom();
        // Copied every frame while there is a room, so the last scores are still known for the
        // summary after the scene is gone.
        if (room) {
            team1_ = Vantor::kx_Extensions::GetRoomScore(room, Vantor::Team::Team1);
            team2_ = Vantor::kx_Extensions::GetRoomScore(room, Vantor::Team::Team2);
        }
        // Completion is latched while the mode still exists. The scene change below relies on it
        // to tell a finished match from a broken one.
        if (Vantor::zt_Tutorial* mode = Mode(); mode && mode->completed() && !completed_) {
            completed_ = true;
            Debug::Log("Tutorial: the test match is over, the tutorial is completed");
        }
        return;
    }
    if (!completed_) return Finish("the test match left the scene before it was completed", 1);
    step_ = Step::Left;
    leftAt_ = Time::unscaledTime();
    Debug::Log("Tutorial: the scene \"" + scene + "\" follows the tutorial");
}

void TutorialDriver::Turn(const Vector3& point, bool pitch) {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    Transform* camera = hub ? hub->PlayerCameraTransform() : nullptr;
    if (!camera) return;
    // How far the last moves turned the view (the look's sensitivity is the player's).
    look_.Observe(camera->forward());
    Input().MoveMouseBy(look_.TurnTowards(camera->position(), camera->forward(), point, pitch));
}

void TutorialDriver::WalkTowards(const Vector3& destination) {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub) return;
    const Vector3 from = hub->transform()->position();
    Vector3 next = destination;
    NavMeshPath path;
    // Heads for the first corner more than 0.6 units away on the ground. With corners 0, 0.4 and 3
    // units away it takes the third, so the path's start does not hold the player in place.
    // Without a path, or with no such corner, it heads straight for the destination.
    if (NavMesh::CalculatePath(from, destination, NavMesh::AllAreas, path))
        for (const Vector3& corner : path.corners)
            if (Vector3::Distance(Vector3(corner.x, from.y, corner.z), from) > 0.6f) {
                next = corner;
                break;
            }
    Transform* camera = hub->PlayerCameraTransform();
    // The point is put at camera height and pitch is off, so walking turns the view sideways only.
    Turn(Vector3(next.x, camera ? camera->position().y : from.y, next.z), false);
    Walk(true);
}

void TutorialDriver::Walk(bool on) {
    // Called every frame by the walking code, but a key event is sent only when the state changes.
    if (on == walking_) return;
    walking_ = on;
    const KeyCode key = BoundKey("Forward", KeyCode::W);
    if (on) Input().PressKey(key);
    else Input().ReleaseKey(key);
}

void TutorialDriver::Fire(bool on) {
    const KeyCode key = BoundKey("Fire", KeyCode::Mouse0);
    if (!on) {
        fireFrames_ = 0;
        if (firing_) Input().ReleaseKey(key);
        firing_ = false;
        return;
    }
    // Works in cycles of eight calls: down for calls 0 to 5, up for 6 and 7, then pressed afresh
    // at 8. Stopping resets the counter, so a new burst starts with a press.
    const bool hold = fireFrames_++ % 8 < 6;
    if (hold == firing_) return;
    firing_ = hold;
    if (hold) Input().PressKey(key);
    else Input().ReleaseKey(key);
}

void TutorialDriver::Tap(KeyCode key) {
    if (key == KeyCode::None) return;
    // Only one tapped key is remembered, so an earlier one must be released before it is replaced
    // or it would stay down.
    if (tapped_ != KeyCode::None) Input().ReleaseKey(tapped_);
    tapped_ = key;
    Input().PressKey(key);
}

void TutorialDriver::ReleaseAll() {
    Walk(false);
    Fire(false);
    if (tapped_ != KeyCode::None) Input().ReleaseKey(tapped_);
    tapped_ = KeyCode::None;
    look_.Reset();
}

}  // namespace vantor
