// Player deaths in the zombie mode: a dead player leaves every client's
// living set and watches a team mate; the last death ends the game.

#include "match/hud/killcam/kx_KillCam.h"
#include "modes/zombies/ZombieScenario.h"
#include "player/health/kx_PlayerHealthManager.h"

using namespace Vantor;
using namespace zombietest;

namespace {

// Runs several clients in one harness, kills chosen players through the master's copy of their
// health, then compares what each client recorded and shows. The helpers build on each other: a
// wave is survived with the players made invulnerable, and a kill switches damage back on before
// it strikes. Recorder counts are read by message number, so a count of 1 on a client also proves
// that the event did not arrive twice.
class ZombieDeathsTest : public ZombieScenario {
protected:
    // The master kills client i's player as a zombie's hit would (its health takes the damage).
    void KillPlayer(int i) {
        const int view = Get<int>(i, [] { return kx_Vantor::LocalPlayer::ViewID(); });
        // Damage is enabled on the master's copy and on the victim's own client before the blow.
        // For client 0 both are the same, and the call simply runs twice.
        for (int c : {0, i})
            Do(c, [view] {
                auto* hub = Net().GetView(view)->gameObject()->GetComponentInChildren<kx_PlayerReferences>(true);
                hub->playerHealthManager->SetDamageEnabled(true);
            });
        Do(0, [view] {
            auto* hub = Net().GetView(view)->gameObject()->GetComponentInChildren<kx_PlayerReferences>(true);
            DamageData hit;
            hit.Damage = 300;  // armour and health, within the damage guard's bound for a blow
            hit.Cause = DamageCause::Bot;
            hit.GunID = -1;
            hit.From = "Zombie";
            hub->playerHealthManager->DoDamage(hit);
        });
        harness->StepFrames(10);
    }
    std::string Finish(int i) {
        // A hidden panel yields a marker instead of its text, so one string comparison checks both
        // visibility and wording.
        return Get<std::string>(i, [] {
            return Mode()->UI->gameFinishUI->activeSelf() ? Mode()->UI->gameFinishText->text() : std::string("<hidden>");
        });
    }
    // Wave index 0 cleared by client 0, then the second wave begun.
    void SurviveFirstWave(int clients) {
        ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, clients, 60 * 10));
        Invulnerable(clients);
        // The condition kills on each poll, because zombies that spawn after one pass need another
        // before the wave can finish.
        ASSERT_TRUE(harness->StepUntil([&] {
            KillAll(0);
            return Get<int>(0, [] { return Recorder()->Count(2); }) == 1;
        }, 60 * 20));
        ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return Recorder()->Count(1); }) == 2; }, 60 * 10));
        Invulnerable(clients);
    }
};

TEST_F(ZombieDeathsTest, TheDeadWatchATeamMateAndTheLastDeathEndsTheGame) {
    Play(3, 3);
    // A fatal assertion inside the helper only returns from the helper; this wrapper stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(SurviveFirstWave(3));
    KillPlayer(1);
    const std::vector<int> others{Actor(0), Actor(2)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return Recorder()->Count(3); }), 1) << i;
        EXPECT_EQ(Alive(i), others) << i;
    }
    const bool watchesMate = Get<bool>(1, [] {
        auto* cam = dynamic_cast<kx_KillCam*>(kx_KillCamBase::Instance());
        if (!cam || !cam->target) return false;
        // Roots are compared because the camera's target and the actor may be different transforms
        // of the same player.
        for (const auto& actor : kx_GameManager::Instance()->OthersActorsInScene)
            if (actor && actor->Actor && actor->Actor->root() == cam->target->root()) return true;
        return false;
    });
    EXPECT_TRUE(watchesMate) << "B's kill camera follows A or C";
    EXPECT_EQ(Count(1, "No teammate available to spectate."), 0);
    EXPECT_EQ(Finish(0), "<hidden>");

    KillPlayer(0);
    KillPlayer(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return Recorder()->Count(6); }), 1) << i;
        EXPECT_TRUE(Alive(i).empty()) << i;
        // The number counts cleared waves: the players die in the second wave, having cleared
        // index 0, so it reads 1.
        EXPECT_EQ(Finish(i), "GAME OVER\n<size=15>YOU SURVIVED WAVE 1</size>") << i;
        EXPECT_FALSE(Get<bool>(i, [] { return Mode()->isLocalPlayerWinner(); })) << i;
    }
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(kx_GameManager::Instance()->GameMatchState); }),
              static_cast<int>(MatchState::Waiting));
    EXPECT_FALSE(Get<bool>(0, [] { return Net().CurrentRoom()->isOpen() || Net().CurrentRoom()->isVisible(); }))
        << "the room is closed and hidden";
    // KillPlayer has already stepped 10 frames since the last death, so 4.5 seconds more stays
    // just short of 5, and the extra second below passes it.
    Seconds(4.5f);
    EXPECT_EQ(Count(0, "FinishGame"), 0);
    Seconds(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count(i, "FinishGame"), 1) << "5 s after the game over, client " << i;
}

TEST_F(ZombieDeathsTest, AGameOverInTheFirstWaveSaysOnlyGameOver) {
    Play(1, 3);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 1, 60 * 10));
    Seconds(3);  // past the spawn protection
    KillPlayer(0);
    // No wave was cleared, so the survival line is absent altogether.
    EXPECT_EQ(Finish(0), "GAME OVER");
    EXPECT_EQ(Count(0, "No teammate available to spectate."), 1);
}

}  // namespace
