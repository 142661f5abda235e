// The map "Range" as played: its three targets under the range with the
// shipped settings, the round finished by the last one to complete (and only
// once), the score label showing the player's service score, which is also
// what was added to "Score".

#include <gtest/gtest.h>

#include <vector>

#include "TrainingScenario.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

using namespace Vantor;

namespace {

// Works on the range's own targets with its own settings, so expected numbers are computed from
// those settings instead of being written out.
class RangeTest : public trainingtest::TrainingScenario {
protected:
    // A target's index is its place among the range's children, and the tests use it to address
    // the same target again. Without a range the list is empty.
    static std::vector<zt_TargetController*> Targets() {
        std::vector<zt_TargetController*> out;
        zt_TargetManager* range = zt_TargetManager::Instance();
        for (int i = 0; range && i < range->transform()->childCount(); ++i)
            out.push_back(range->transform()->GetChild(i)->gameObject()->GetComponent<zt_TargetController>());
        return out;
    }
    // Takes down the chosen targets of the range, then waits out their hide.
    void TakeDown(std::vector<int> which) {
        // All the chosen targets fall on the same frame. The wait afterwards matters, because a
        // target that is already down ignores the next takedown.
        Do(0, [&] {
            const auto targets = Targets();
            for (int i : which) targets.at(static_cast<std::size_t>(i))->TakeDown();
        });
        Seconds(2.3f);
    }
};

TEST_F(RangeTest, TheRoundFinishesWhenTheThirdTargetCompletesNotBefore) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    ASSERT_EQ(Get<int>(0, [] { return static_cast<int>(Targets().size()); }), 3);
    EXPECT_EQ(Get<std::string>(0, [] { return zt_TargetManager::Instance()->scoreValue.get()->text(); }), "0");
    const int maxSpeed = Get<int>(0, [] { return zt_TargetValue::Instance()->maxSpeed; });
    const int increase = Get<int>(0, [] { return zt_TargetValue::Instance()->speedIncreaseRate; });
    const int initial = Get<int>(0, [] { return zt_TargetValue::Instance()->initialSpeed; });
    // The increase is the divisor two lines below.
    ASSERT_GT(increase, 0);
    // Takedowns needed to reach the top speed, rounded up. From 2 to 9 in steps of 3 it is (7 + 2)
    // / 3 = 3, with the speeds 5, 8 and 11.
    const int perTarget = (maxSpeed - initial + increase - 1) / increase;
    int expectedScore = 0;
    // A takedown scores the speed it has just raised the target to, for each of three targets. In
    // the same example that is 3 * (5 + 8 + 11) = 72.
    for (int k = 1; k <= perTarget; ++k) expectedScore += 3 * (initial + k * increase);

    Do(0, [] {
        // One point of damage is a hit that sounds but takes nothing down, so the expected score
        // is unaffected.
        Targets()[0]->TakeDamage(1);
        EXPECT_TRUE(zt_TargetManager::Instance()->GetComponent<engine::AudioSource>()->isPlaying()) << "the hit sound";
    });
    // Brings all three targets to one takedown before completion; the next call then completes two
    // of them.
    for (int k = 1; k < perTarget; ++k) TakeDown({0, 1, 2});
    TakeDown({0, 1});
    Do(0, [] {
        // Counts the targets still to complete, so two of three leave 1.
        EXPECT_EQ(zt_TargetManager::Instance()->totalTargets(), 1);
        EXPECT_FALSE(zt_TargetManager::Instance()->roundFinished());
    });
    EXPECT_EQ(Count(0, "Round Finish (GameModeLogic)"), 0) << "two of three complete";

    TakeDown({2});
    Steps(5);
    EXPECT_EQ(Count(0, "Round Finish (GameModeLogic)"), 1);
    Do(0, [] {
        zt_TargetManager* range = zt_TargetManager::Instance();
        for (zt_TargetController* t : Targets()) EXPECT_TRUE(t->isComplete());
        range->OnTargetComplete();  // once more, as a scene control could
        // The extra call must not push the count below 0 or finish the round again.
        EXPECT_EQ(range->totalTargets(), 0);
    });
    Steps(5);
    EXPECT_EQ(Count(0, "Round Finish (GameModeLogic)"), 1) << "the round finishes once";
    Do(0, [&] {
        const auto& local = Local();
        EXPECT_EQ(local->GetScore(), expectedScore);
        EXPECT_EQ(zt_TargetManager::Instance()->scoreValue.get()->text(), std::to_string(expectedScore));
        // The fallback of -1 cannot be a real total here, so a missing property fails the
        // comparison.
        EXPECT_EQ(local->customProperties().ValueOr<std::int32_t>(engine::net::Player::kScoreKey, -1), expectedScore)
            << "the service score, as the server reported it";
        EXPECT_EQ(kx_Extensions::GetPlayerScore(local), expectedScore) << "the same added to \"Score\"";
    });
}

// A target that has been taken down stays hittable until it hides. The test lands many hits in
// that moment on the takedown that completes it, where a double count would also bring the round's
// end closer.
TEST_F(RangeTest, DamageInTheMomentBeforeTheHideNeitherScoresTwiceNorCompletesTwice) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    const int maxSpeed = Get<int>(0, [] { return zt_TargetValue::Instance()->maxSpeed; });
    // One target up to its last takedown, then pellets and a blast at once with the final one.
    int guard = 0;
    // Stops when one more takedown reaches the top speed. With a top of 150 and steps of 2 it goes
    // on at 146 and stops at 148. The guard ends the loop if the speed does not rise.
    while (Get<int>(0, [] { return Targets()[0]->speed(); }) + Get<int>(0, [] { return zt_TargetValue::Instance()->speedIncreaseRate; }) <
               maxSpeed &&
           ++guard < 200)
        TakeDown({0});
    const int before = Get<int>(0, [] { return Local()->GetScore(); });
    Do(0, [] {
        zt_TargetController* t = Targets()[0];
        // 160 damage in all on one frame. With a health of 100 the fifth pellet takes the target
        // down, and the other three and the explosion's takedown come too late.
        for (int pellet = 0; pellet < 8; ++pellet) t->TakeDamage(20);
        t->TakeDown();
    });
    Seconds(2.5f);
    Do(0, [&] {
        zt_TargetController* t = Targets()[0];
        EXPECT_TRUE(t->isComplete());
        // The gain equals the final speed, which is what a single takedown scores; a second one
        // would add to it.
        EXPECT_EQ(Local()->GetScore() - before, t->speed()) << "one takedown scored";
        // One of three targets is complete; a double count would give 1.
        EXPECT_EQ(zt_TargetManager::Instance()->totalTargets(), 2) << "counted complete once";
        EXPECT_FALSE(zt_TargetManager::Instance()->roundFinished());
    });
    EXPECT_EQ(Count(0, "Round Finish (GameModeLogic)"), 0);
}

}  // namespace
