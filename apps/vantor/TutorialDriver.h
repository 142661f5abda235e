#pragma once
// The runner's --tutorial (and --tutorial-done): in "MainMenu" it waits for
// the lobby's connection, presses the lobby's "TUTORIAL" button (which leaves
// the room service first) and plays the scene "Tutorial" as a player would:
// with the desktop controls it walks into each step's zone over the navigation
// mesh, gives the input of each touch step's control (the mouse for the look,
// the aim and weapon keys) and shoots the three targets,
// then waits out the countdown; the test match that follows is played by
// --autoplay's pilot. The run ends once "TUTORIAL COMPLETED" has been shown and
// the scene is left (or at its cap), with the line
// "Tutorial: steps N, targets T, test match rTs1 A rTs2 B, completed".

#include <string>

#include "MouseLook.h"
#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"
#include "modes/tutorial/TutorialTypes.h"

namespace Vantor {
class zt_TutorialTrigger;
}

namespace vantor {

class TutorialDriver : public engine::Behaviour {
public:
    // The driver of the run, kept across scenes; `capSeconds` of game time end the run at the latest.
    static TutorialDriver* Create(double capSeconds);
    // Before the run's first scene: the stored progress is cleared unless `keepProgress`, and the run goes
    // to the lobby as a guest past the sign-in (an account client without an account).
    static void Prepare(bool keepProgress);

    void Update() override;
    void OnDisable() override;

    // The end line from what was counted.
    static std::string Summary(int steps, int targets, int team1, int team2, bool completed);

private:
    enum class Step { Menu, Asked, Guide, TestMatch, Left, Done };

    void Finish(const std::string& why, int exitCode = 0);
    void Guide();
    void TestMatch();
    // Walks the navigation mesh towards `destination`; false when there is no local player.
    void WalkTowards(const engine::Vector3& destination);
    void Turn(const engine::Vector3& point, bool pitch);
    void Walk(bool on);
    void Fire(bool on);
    void Tap(engine::KeyCode key);
    void ReleaseAll();
    // Gives the input that stands for a touch of the step's control with the desktop controls.
    bool TouchControl(Vantor::zt_TutorialTrigger* trigger);
    bool ShootTargets();
    // Walks to the weapon the step wants in hand and picks it up; whether it steered the player.
    bool FetchWeapon(Vantor::DialogKey current);

    Step step_ = Step::Menu;
    double cap_ = 0;
    float menuSince_ = -1;
    float askedAt_ = -1;
    float leftAt_ = -1;
    int steps_ = 0;
    int targets_ = 0;
    int pickedUp_ = 0;
    int team1_ = 0, team2_ = 0;
    bool completed_ = false;
    bool countdownSeen_ = false;
    int stepKey_ = -1;           // the dialog the pilot last worked on
    float stepSince_ = 0;
    float nextTouch_ = 0;
    bool walking_ = false, firing_ = false;
    int fireFrames_ = 0;
    engine::KeyCode tapped_ = engine::KeyCode::None;
    MouseLook look_;
};

}  // namespace vantor
