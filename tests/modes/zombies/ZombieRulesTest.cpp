// The zombie mode's arithmetic and a zombie's reactions, table by table.

#include <gtest/gtest.h>

#include <cmath>

#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieSpawnPoint.h"
#include "modes/zombies/kx_ZombieWaveSurvivalSettings.h"
#include "platform/core/Engine.h"

using namespace Vantor;
using engine::Vector3;

namespace {

// Wave indices start at 0 and each adds five zombies to the first wave's 20. A negative index
// counts as the first wave.
TEST(ZombieWaveRules, WaveSizesBossesAndTemplatesByWaveIndex) {
    kx_ZombieWaveSurvivalSettings s;
    EXPECT_EQ(s.GetAmountOfZombies(0), 20);
    EXPECT_EQ(s.GetAmountOfZombies(1), 25);
    EXPECT_EQ(s.GetAmountOfZombies(2), 30);
    EXPECT_EQ(s.GetAmountOfZombies(-1), 20);
    // Integer division: none for indices 0 to 4, one for 5 to 9, two for 10 to 14.
    for (int round = 0; round < 15; ++round) EXPECT_EQ(s.GetAmountOfBosses(round), round / 5) << round;
    // The setting is the divisor, so 0 has to mean "no bosses".
    s.bossSpawnPerWave = 0;
    for (int round = 0; round < 15; ++round) EXPECT_EQ(s.GetAmountOfBosses(round), 0) << "no bosses, wave " << round;

    // The two numbers are the first index and the end, which is excluded: 3 and 4 allow Middle, 5
    // no longer does. An end of 0 sets no limit.
    s.zombieTemplates = {{"Always", 0, 0}, {"Middle", 3, 5}};
    for (int round = 0; round < 8; ++round) {
        const auto allowed = s.TemplatesFor(round);
        const bool middle = allowed.size() == 2 && allowed[1].zombieTemplate == "Middle";
        EXPECT_EQ(middle, round == 3 || round == 4) << round;
        EXPECT_EQ(allowed.front().zombieTemplate, "Always") << round;
    }
}

TEST(ZombieWaveRules, BatchesAreTheSmallestOfWhatIsLeftTheBatchAndTheRoomUnderTheCap) {
    kx_ZombieWaveSurvivalSettings s;  // batches of 1, 30 alive at most
    struct Case {
        int atOnce, cap, left, alive, expected;
    };
    // In {3, 5, 10, 3} the room under the cap decides: min(3, 10, 5 - 3) = 2. With 31 alive under
    // a cap of 30 the room is -1, and the batch must be 0, not negative.
    const Case cases[] = {
        {1, 30, 20, 0, 1}, {1, 30, 0, 0, 0},  {1, 30, 5, 29, 1}, {1, 30, 5, 30, 0},
        {1, 30, 5, 31, 0}, {3, 5, 10, 3, 2}, {3, 5, 1, 0, 1},   {4, 30, 10, 0, 4},
    };
    for (const Case& c : cases) {
        s.maxAmountOfZombieSpawnsAtOnce = c.atOnce;
        s.maxAmountOfZombiesAliveAtOnce = c.cap;
        EXPECT_EQ(s.BatchSize(c.left, c.alive), c.expected) << c.atOnce << " " << c.cap << " " << c.left << " " << c.alive;
    }
}

class ZombieObjects : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an engine of its own,
    // before any object is created.
    engine::Engine client{engine::EngineOptions{1, "", false}};
};

TEST_F(ZombieObjects, SpawnPointsAreHandedOutInTurnStartingAtTheSecond) {
    engine::GameObject::Create("Handler")->AddComponent<kx_ZombieSpawnPointHandler>();
    kx_ZombieSpawnPointHandler* handler = kx_ZombieSpawnPointHandler::Instance();
    EXPECT_EQ(handler->GetSpawnPoint(), nullptr) << "no point: nothing, and no division by zero";
    std::vector<engine::Transform*> points;
    // No explicit registration: adding the component is enough for the handler to list the point.
    points.push_back(engine::GameObject::Create("P0")->AddComponent<kx_ZombieSpawnPoint>()->transform());
    EXPECT_EQ(handler->GetSpawnPoint(), points[0]);
    EXPECT_EQ(handler->GetSpawnPoint(), points[0]) << "one point: always index 0";
    for (int i = 1; i < 3; ++i)
        points.push_back(engine::GameObject::Create("P" + std::to_string(i))->AddComponent<kx_ZombieSpawnPoint>()->transform());
    // The index moves on before it is used: from 0 the next is 1, then 2, then (2 + 1) % 3 = 0.
    handler->currentSpawnPoint = 0;
    std::vector<engine::Transform*> order;
    for (int i = 0; i < 4; ++i) order.push_back(handler->GetSpawnPoint());
    EXPECT_EQ(order, (std::vector<engine::Transform*>{points[1], points[2], points[0], points[1]}));
    auto* first = points[0]->gameObject()->GetComponent<kx_ZombieSpawnPoint>();
    EXPECT_FALSE(kx_ZombieSpawnPointHandler::RegisterSpawnPoint(first)) << "listed already";
    // Deactivating the object takes its point off the list, so removing it by hand afterwards
    // finds nothing.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(handler->allSpawnPoints.size(), 2u);
    EXPECT_FALSE(kx_ZombieSpawnPointHandler::UnregisterSpawnPoint(first));
}

TEST_F(ZombieObjects, StunChancesAndTheHitDirection) {
    auto* zombie = engine::GameObject::Create("Zombie")->AddComponent<kx_ZombieAIAgent>();
    auto settings = std::make_shared<kx_ZombieAISettings>();
    zombie->settings = settings;
    const float now = engine::Time::time();
    for (int chance : {0, 50, 100}) {
        settings->zombieStunChance = chance;
        int stuns = 0;
        // Each roll from 0 to 99 is passed once, so the number of stuns equals the chance exactly
        // and no luck is involved.
        for (int r = 0; r < 100; ++r) {
            // Both times are cleared before each roll; otherwise an earlier stun would hide that a
            // failed roll leaves them alone.
            zombie->movementFrozenUntil = zombie->nextAttackPossibleAt = 0;
            if (zombie->ApplyStun(r)) {
                ++stuns;
                EXPECT_FLOAT_EQ(zombie->movementFrozenUntil, now + 3);
                EXPECT_FLOAT_EQ(zombie->nextAttackPossibleAt, now + 3.1f) << "the next attack 3.1 s on";
            } else {
                EXPECT_EQ(zombie->movementFrozenUntil, 0);
            }
        }
        EXPECT_EQ(stuns, chance) << "chance " << chance;
    }

    // Facing +z from the origin.
    struct Case {
        Vector3 from;
        float angle;
    };
    // Height plays no part: a source three units up still counts as straight ahead. A source at
    // the zombie's own position has no direction and gives 90.
    const Case cases[] = {{{0, 0, 5}, 0},    {{0, 3, 5}, 0},      {{5, 0, 0}, -90}, {{-5, 0, 0}, 90},
                          {{0, 0, -5}, 180}, {{0.01f, 0, -5}, -180}, {{0, 0, 0}, 90}};
    // Only the size is compared, as straight behind may come out as 180 or -180. The next check
    // covers the sign.
    for (const Case& c : cases) EXPECT_NEAR(std::fabs(zombie->GetDirectionAngle(c.from)), std::fabs(c.angle), 0.1f);
    EXPECT_LT(zombie->GetDirectionAngle({5, 0, 0}) * zombie->GetDirectionAngle({-5, 0, 0}), 0) << "the sides differ in sign";

    settings->attackDistance = 2;
    // The limit itself counts for a player but not for a damageable, which has to be strictly
    // nearer.
    EXPECT_TRUE(zombie->InReach(2, false)) << "a player at the reach";
    EXPECT_FALSE(zombie->InReach(2, true)) << "a damageable at the reach";
    EXPECT_TRUE(zombie->InReach(1.99f, true));
    EXPECT_EQ(zombie->PickAttack(), -1) << "no attacks: none picked";
}

}  // namespace
