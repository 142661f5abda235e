// Small match pieces other parts lean on: the ladder's points and reuse
// delay and the context prompt.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/events/kx_EventHandler.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/level/LevelAmbience.h"
#include "match/level/kx_CameraRayZones.h"
#include "match/level/kx_ItemFloater.h"
#include "match/level/kx_Ladder.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Vantor;

namespace {

// Runs small scene components on a bare engine and checks the names, positions, texts and playing
// states they leave behind. Each test builds its objects, sets their fields by hand and moves time
// on in fixed ticks, so a wait is a number of frames: 50 ticks of 0.02 s make one second. Fields a
// component needs on waking must be set before its object becomes active, while others only have
// to be set before the next tick. The prompt is driven through class-level calls, which act on the
// instance in the scene.
class LevelPieces : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};

TEST_F(LevelPieces, ALadderNamesItsTriggersAndWaitsBeforeItCanBeTakenAgain) {
    engine::GameObject* go = engine::GameObject::Create("Ladder");
    go->SetActive(false);
    auto* ladder = go->AddComponent<kx_Ladder>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* p = engine::GameObject::Create("Point");
        p->transform()->SetParent(go->transform());
        // The points lie at heights 0, 3 and 6, so the middle and the top can be told apart by y
        // alone.
        p->transform()->SetPosition({0, 3.0f * i, 0});
        ladder->Points.emplace_back(p->transform());
    }
    engine::GameObject* top = engine::GameObject::Create("Top");
    top->transform()->SetParent(go->transform());
    ladder->TopCollider = top->AddComponent<engine::BoxCollider>();
    engine::GameObject* bottom = engine::GameObject::Create("Bottom");
    bottom->transform()->SetParent(go->transform());
    ladder->BottomCollider = bottom->AddComponent<engine::BoxCollider>();
    // Waking renames the objects of both colliders, so points and colliders are assigned while the
    // ladder is still inactive.
    go->SetActive(true);
    EXPECT_EQ(top->name(), "TopTrigger");
    EXPECT_EQ(bottom->name(), "BottomTrigger");

    EXPECT_TRUE(ladder->CanUse()) << "never used: free from the start of the match";
    // Picks the second of the three points and marks a move as pending.
    ladder->ToMiddle();
    EXPECT_EQ(ladder->GetCurrent(), (engine::Vector3{0, 3, 0}));
    EXPECT_TRUE(ladder->HasPending);
    ladder->SetToTop();
    EXPECT_EQ(ladder->GetCurrent(), (engine::Vector3{0, 6, 0}));
    EXPECT_FALSE(ladder->CanUse());
    for (int i = 0; i < 70; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(ladder->CanUse()) << "1.4 s";
    // 76 ticks make 1.52 s, a whole frame past the limit, so rounding in the summed time cannot
    // tip the result.
    for (int i = 0; i < 6; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(ladder->CanUse()) << "past 1.5 s";
    // Leaving the ladder starts the wait afresh, although the earlier one has just run out.
    ladder->JumpOut();
    EXPECT_FALSE(ladder->CanUse());
}

TEST_F(LevelPieces, ThePromptShowsUpperCaseAndHidesOnlyItsOwnDescription) {
    // Nothing in the scene: the class-level calls do nothing.
    kx_InputInteractionIndicator::ShowIndication("Space", "Jump off the ladder");
    kx_InputInteractionIndicator::SetActive(false);

    engine::GameObject* hud = engine::ui::CreateUIObject("Prompt");
    auto* prompt = hud->AddComponent<kx_InputInteractionIndicator>();
    prompt->content = engine::ui::CreateUIObject("Content", hud);
    prompt->inputNameText = engine::ui::CreateUIObject("Input", hud)->AddComponent<engine::ui::Text>();
    prompt->descriptionText = engine::ui::CreateUIObject("Description", hud)->AddComponent<engine::ui::Text>();
    // Hidden by hand, so isShown can turn true only through ShowIndication.
    prompt->content->SetActive(false);
    int clicks = 0;
    // The action is kept with the prompt and runs on OnClick; it holds a reference to clicks,
    // which lives until the test ends.
    kx_InputInteractionIndicator::ShowIndication("Space", "Jump off the ladder", [&] { ++clicks; });
    EXPECT_TRUE(prompt->isShown());
    EXPECT_EQ(prompt->inputNameText->text(), "SPACE");
    EXPECT_EQ(prompt->descriptionText->text(), "JUMP OFF THE LADDER");
    prompt->OnClick();
    EXPECT_EQ(clicks, 1);
    // A different description leaves the prompt alone, so one object cannot hide a prompt that
    // another has put up.
    kx_InputInteractionIndicator::SetActiveIfSame(false, "Open the door");
    EXPECT_TRUE(prompt->isShown());
    // The comparison ignores case. It has to, because the text is shown in upper case while
    // callers pass their own spelling.
    kx_InputInteractionIndicator::SetActiveIfSame(false, "jump off the LADDER");
    EXPECT_FALSE(prompt->isShown());
    // Shown again first, so that the hiding below can be put down to the death event.
    kx_InputInteractionIndicator::SetActive(true);
    kx_EventHandler::DispatchPlayerLocalDeathEvent();
    EXPECT_FALSE(prompt->isShown());
}

TEST_F(LevelPieces, AFloaterBobsOverItsSpeedAndTurnsAboutTheWorldUp) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->transform()->SetLocalPosition({0, 1, 0});
    model->transform()->SetRotation(engine::Quaternion::Euler(30, 0, 0));
    auto* floater = model->AddComponent<kx_ItemFloater>();
    floater->speed = 1;
    floater->canRotate = true;
    floater->rotateSpeed = 90;
    // The upper end is already fixed when the component is added: one unit above the local start
    // height of 1.
    EXPECT_EQ(floater->targetPosition, (engine::Vector3{0, 2, 0}));
    // Both start values lie outside the path from 1 to 2, so the first sample replaces them.
    float highest = 0, lowestAfter = 10;
    for (int i = 0; i < 100; ++i) {
        engine.Tick(0.01f);
        highest = std::max(highest, model->transform()->localPosition().y);
    }
    EXPECT_NEAR(highest, 2, 0.02f) << "up in one second";
    // The minimum is taken in this second half only; from the start it would catch the initial
    // height of 1 and prove nothing about the way down.
    for (int i = 0; i < 100; ++i) {
        engine.Tick(0.01f);
        lowestAfter = std::min(lowestAfter, model->transform()->localPosition().y);
    }
    EXPECT_NEAR(lowestAfter, 1, 0.02f) << "down in the next";
    const engine::Vector3 euler = model->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 30, 0.5f) << "the tilt stays: the turn is about the world's up axis";
    // 90 degrees times 2 s is 180; at 0.9 degrees a frame the tolerance allows for about two
    // frames.
    EXPECT_NEAR(euler.y, 180, 2.0f) << "90 degrees a second for two seconds";
}

TEST_F(LevelPieces, AmbiencePlaysOnItsIntervalsAndTheTriggerDoorOpensForFourSeconds) {
    engine::LogCapture log;
    // With no clips to choose from, the player must report it once instead of picking from an
    // empty list.
    engine::GameObject::Create("Silent")->AddComponent<RandomSoundPlayer>();
    engine.Tick(0.02f);
    EXPECT_EQ(log.Count("No audio clips assigned!"), 1);

    engine::GameObject* fx = engine::GameObject::Create("Sparks");
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    auto* trigger = fx->AddComponent<PeriodicParticleTrigger>();
    trigger->particleSystem = particles;
    trigger->interval = 2;
    engine.Tick(0.02f);
    EXPECT_TRUE(particles->isPlaying()) << "at once";
    // Stopped by hand, so if it plays again later the trigger has restarted it.
    particles->Stop();
    for (int i = 0; i < 90; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(particles->isPlaying()) << "1.8 s";
    // 105 ticks since the stop make 2.1 s, just past the interval.
    for (int i = 0; i < 15; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(particles->isPlaying()) << "again after 2 s";

    engine::GameObject* radio = engine::GameObject::Create("Radio");
    auto* source = radio->AddComponent<engine::AudioSource>();
    // Turned off so that the source does not start by itself and spoil the check for silence.
    source->playOnAwake = false;
    auto* sounds = radio->AddComponent<RandomSoundPlayer>();
    sounds->audioSource = source;
    sounds->audioClips = {engine::AudioClip::Create("A", 0.1f)};
    sounds->minInterval = 1;
    sounds->maxInterval = 1.5f;
    engine.Tick(0.02f);
    // With the tick above this is 0.82 s, still short of the minimum of 1 s.
    for (int i = 0; i < 40; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying()) << "waits at least minInterval";
    for (int i = 0; i < 40; ++i) engine.Tick(0.02f);
    // By now 1.62 s have passed, more than the maximum of 1.5, so a clip has been chosen whatever
    // the random wait was. The clip is checked and not isPlaying, because 0.1 s of sound may
    // already be over.
    EXPECT_EQ(source->clip, sounds->audioClips[0]);

    engine::GameObject* door = engine::GameObject::Create("Trigger Door");
    auto* animator = door->AddComponent<engine::Animator>();
    // The controller declares the bool the door sets, so GetBool has a parameter to read.
    animator->SetController(engine::AnimatorController::FromJson(
        R"({"name": "Door", "parameters": [{"name": "Door_Open", "type": "bool"}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1}]}]})"));
    engine::GameObject* locker = engine::GameObject::Create("Locker");
    locker->SetActive(false);
    auto* functions = door->AddComponent<DoorFunctions>();
    functions->Locker = locker;
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    auto* body = player->AddComponent<engine::BoxCollider>();
    // Called directly, so no physics step or real overlap is needed; the door opens and the locker
    // appears within the call.
    functions->OnTriggerEnter(*body);
    EXPECT_TRUE(animator->GetBool("Door_Open"));
    EXPECT_TRUE(locker->activeSelf());
    // 210 ticks make 4.2 s, a little past the four seconds the door stays open.
    for (int i = 0; i < 210; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(animator->GetBool("Door_Open")) << "closed again after 4 s";
    EXPECT_FALSE(locker->activeSelf());

    // A ray-detectable object runs its bound actions.
    auto* detectable = engine::GameObject::Create("Panel")->AddComponent<kx_CameraRayDetectableEvent>();
    int seen = 0, lost = 0;
    detectable->onDetected.push_back([&] { ++seen; });
    detectable->onUndetected.push_back([&] { ++lost; });
    detectable->OnRayDetectedByPlayer();
    detectable->OnUnDetectedByPlayer();
    // One call of each gives 1 + 10 = 11; a missing loss would give 1 and a doubled one 21.
    EXPECT_EQ(seen + 10 * lost, 11);
}

}  // namespace
