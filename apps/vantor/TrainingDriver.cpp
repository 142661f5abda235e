/*
 * Plays one training round unattended, from the lobby to the end of the round. Update is a step
 * machine that reads the active scene and the network state and moves on only when they show that
 * the last action took effect. Presses go through PressButton, which finds a button by its
 * object's name and may be tried again on later updates. Every ending goes through Finish, which
 * logs the summary and quits the application.
 */
#include "TrainingDriver.h"

#include <string>
#include <vector>

#include "content/lobby/LobbyScene.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "modes/training/zt_TargetController.h"
#include "modes/training/zt_TargetManager.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace vantor {

namespace {

// The map the training room plays.
constexpr const char* kRangeScene = "Range";
// Left for the lobby to connect on its own before the driver does.
constexpr float kLobbyConnectGrace = 1.0f;
// Seconds the end of the round stays on screen before the run ends.
constexpr float kRoundEndLinger = 1.0f;
// Seconds before the waiting room's "START" is pressed again when the map has not loaded.
constexpr float kStartRetry = 5.0f;
// Seconds the button has to make the room.
constexpr float kRoomWait = 10.0f;

}  // namespace

// The object has to outlive the change from the lobby to the range. The cap is set right after the
// component is added, because Update would end the run at once with the default of 0.
TrainingDriver* TrainingDriver::Create(double capSeconds) {
    GameObject* object = GameObject::Create("Training Driver");
    DontDestroyOnLoad(object);
    auto* driver = object->AddComponent<TrainingDriver>();
    driver->cap_ = capSeconds;
    Debug::Log("Training: the run plays the training ground from the lobby");
    return driver;
}

// Counts the targets among the direct children of the target manager. Without a manager the target
// figures are 0, and without a local player the score is 0.
std::string TrainingDriver::Summary() {
    int takedowns = 0, complete = 0, total = 0;
    Vantor::zt_TargetManager* range = Vantor::zt_TargetManager::Instance();
    if (range) {
        for (int i = 0; i < range->transform()->childCount(); ++i) {
            auto* target = range->transform()->GetChild(i)->gameObject()->GetComponent<Vantor::zt_TargetController>();
            // Children that carry no target controller are left out of the total as well.
            if (!target) continue;
            ++total;
            takedowns += target->takedowns();
            if (target->isComplete()) ++complete;
        }
    }
    const net::PlayerPtr& local = net::Network().LocalPlayer();
    const int score = local ? local->GetScore() : 0;
    return "Training: takedowns " + std::to_string(takedowns) + ", score " + std::to_string(score) +
           ", targets complete " + std::to_string(complete) + "/" + std::to_string(total);
}

// Presses the first match that is visible and interactable. False often just means that the button
// is not ready yet, so Update simply returns and tries again next time.
bool TrainingDriver::PressButton(const std::string& name) {
    for (ui::Button* button : FindObjectsOfType<ui::Button>(false)) {
        if (button->gameObject()->name() != name || !button->gameObject()->activeInHierarchy() ||
            !button->interactable())
            continue;
        button->Press();
        return true;
    }
    return false;
}

// The first reason wins: Done is set before anything else, so later calls do nothing.
void TrainingDriver::Finish(const std::string& why, int exitCode) {
    if (step_ == Step::Done) return;
    step_ = Step::Done;
    // Outside the range there are no targets left to count, so the figures kept by the last
    // Playing update are used. They are empty if the range was never played, and a line of zeros
    // is logged instead.
    const std::string summary = SceneManager::GetActiveScene().name() == kRangeScene ? Summary() : lastSummary_;
    Debug::Log("Training: " + why);
    Debug::Log(summary.empty() ? "Training: takedowns 0, score 0, targets complete 0/0" : summary);
    Application::Quit(exitCode);
}

void TrainingDriver::Update() {
    if (step_ == Step::Done) return;
    const std::string scene = SceneManager::GetActiveScene().name();
    net::NetworkService& network = net::Network();
    // The run's cap, a little before the runner's own end so the line is printed.
    if (Time::unscaledTime() >= cap_ - 0.5) return Finish("the run's time cap is reached");

    switch (step_) {
        case Step::Menu:
            if (scene != content::lobby::kLobbyScene) return;
            if (menuSince_ < 0) menuSince_ = Time::unscaledTime();
            // Connects only from PeerCreated, so an attempt the lobby has already begun is not
            // doubled. With the lobby first seen at 3.0 s, the driver steps in from 4.0 s.
            if (!network.IsConnected() && network.state() == net::ClientState::PeerCreated &&
                Time::unscaledTime() - menuSince_ >= kLobbyConnectGrace) {
                Debug::Log("Training: connecting to the room service");
                network.Connect();
            }
            // Waits for a connection that is ready and for any earlier room to be left before it
            // asks for a new one.
            if (!network.IsConnectedAndReady() || network.InRoom()) return;
            if (!PressButton("Training")) return;
            Debug::Log("Training: pressed \"TRAINING\"");
            step_ = Step::Asked;
            askedAt_ = Time::unscaledTime();
            return;
        case Step::Asked:
            if (!network.InRoom()) {
                // The only ending with a non-zero exit code, so a caller can tell that no round
                // was played.
                if (Time::unscaledTime() - askedAt_ >= kRoomWait) Finish("no training room was made", 1);
                return;
            }
            Debug::Log("Training: in the room '" + network.CurrentRoom()->name() + "'");
            step_ = Step::InRoom;
            return;
        case Step::InRoom:
            // Checked before any press, which also covers a room that goes to the map without a
            // waiting room.
            if (scene == kRangeScene) {
                step_ = Step::Playing;
                return;
            }
            // With the waiting room the master starts the match (again when nothing came of a press).
            if (startPressedAt_ >= 0 && Time::unscaledTime() - startPressedAt_ < kStartRetry) return;
            if (!PressButton("Start")) return;
            // Starts the retry pause: after a press at 20 s the button is not tried again before
            // 25 s. The initial -1 lets the first press through at once.
            startPressedAt_ = Time::unscaledTime();
            Debug::Log("Training: pressed \"START\" in the waiting room");
            return;
        case Step::Playing: {
            if (scene != kRangeScene) return Finish("the match has left the range");
            // Refreshed on each update because the targets cannot be counted any more once the
            // scene has changed.
            lastSummary_ = Summary();
            const Vantor::zt_TargetManager* range = Vantor::zt_TargetManager::Instance();
            const Vantor::kx_GameManager* manager = Vantor::kx_GameManager::Instance();
            const Vantor::kx_MatchTimeManagerBase* timer = Vantor::kx_MatchTimeManagerBase::Instance();
            // Any one of three signs ends the round. Each manager may be absent, so each is tested
            // before use.
            const bool over = (range && range->roundFinished()) || (manager && manager->GameFinish) ||
                              (timer && timer->IsTimeUp());
            if (!over) return;
            // The time is taken only on the first update that sees the end, which keeps the log to
            // one line and gives the linger a fixed start.
            if (roundEndAt_ < 0) {
                roundEndAt_ = Time::unscaledTime();
                Debug::Log(range && range->roundFinished() ? "Training: every target is complete"
                                                           : "Training: the round is over");
            }
            if (Time::unscaledTime() - roundEndAt_ >= kRoundEndLinger) Finish("the round has ended");
            return;
        }
        case Step::Done: return;
    }
}

}  // namespace vantor
