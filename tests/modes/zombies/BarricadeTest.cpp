// The barricades of Compound: parts that break and mend by their thresholds,
// repairs that jump to full past the top part and come at most once a
// second, zombies that hit a barricade in their way, and every client of the
// room (a newcomer too) showing the same healths and parts.

#include "modes/zombies/DefencesScenario.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

// Adds nothing to the scenario but a suite name. The tests share one pattern: act on a client with
// Do, step a few frames so the command is handled and the boards follow, then read back with
// Health and Broken.
class BarricadeTest : public DefencesScenario {};

TEST_F(BarricadeTest, PartsBreakByTheirThresholdsAndARepairPastTheTopPartMakesItWhole) {
    Play(1, 9);
    // Recording starts before the first damage, because the command counts further down include
    // everything since this call.
    Record(1);
    harness->StepFrames(5);
    ASSERT_EQ(Get<int>(0, [] { return static_cast<int>(kx_ZWSBarricadeManager::Instance()->allBarricades.size()); }), 4);
    EXPECT_EQ(Health(0, 0), 100);
    EXPECT_EQ(Broken(0, 0), (std::vector<int>{0, 0, 0, 0}));
    Do(0, [] {
        auto* b = Barricade(0);
        // The handler writes a log line so that Count can tell how often the event fired: not at
        // 60 health, once at 0.
        b->onBarricadeDestroyed.Add(b, [] { engine::Debug::Log("fixture: barricade down"); });
        b->ApplyDamage(40);
    });
    harness->StepFrames(3);
    EXPECT_EQ(Health(0, 0), 60);
    EXPECT_EQ(Broken(0, 0), (std::vector<int>{1, 0, 0, 0})) << "only the part at 75";
    EXPECT_EQ(Count(0, "fixture: barricade down"), 0);
    // Takes 60 to exactly 0. The last part's threshold is 0 and it breaks too, so a part breaks on
    // reaching its threshold, not only below it.
    Do(0, [] { Barricade(0)->ApplyDamage(60); });
    harness->StepFrames(3);
    EXPECT_EQ(Health(0, 0), 0);
    EXPECT_EQ(Broken(0, 0), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Count(0, "fixture: barricade down"), 1);
    EXPECT_FALSE(Get<bool>(0, [] { return Barricade(0)->IsAlive(); }));

    // 70 + 25 passes the top part's 75: whole again.
    Do(0, [] { Barricade(1)->ApplyDamage(30); });
    harness->StepFrames(3);
    EXPECT_EQ(Broken(0, 1), (std::vector<int>{1, 0, 0, 0}));
    Do(0, [] { Barricade(1)->RepairBarricade(); });
    harness->StepFrames(3);
    EXPECT_EQ(Health(0, 1), 100);
    EXPECT_EQ(Broken(0, 1), (std::vector<int>{0, 0, 0, 0}));

    // Requests within the interval send nothing more; the next second's does.
    Do(0, [] { Barricade(2)->ApplyDamage(50); });
    harness->StepFrames(3);
    // From 50, one repair of 25 gives 75, which equals the top threshold without passing it, so
    // there is no jump to 100. Two accepted repairs would have made it whole.
    Do(0, [] {
        Barricade(2)->RepairBarricade();
        Barricade(2)->RepairBarricade();
    });
    Seconds(0.5f);
    Do(0, [] { Barricade(2)->RepairBarricade(); });
    harness->StepFrames(3);
    // Command 1 is a repair. Barricade 1's came only a few frames before barricade 2's and did not
    // hold it back, so the interval counts for each barricade separately.
    EXPECT_EQ(BarricadeCommands(0, 1), 2) << "barricade 1's repair and one of barricade 2's";
    EXPECT_EQ(Health(0, 2), 75) << "75 is not past the top part";
    // With the 0.5 seconds before, this passes the one second counted from the first accepted
    // repair; the refused request in between does not restart it.
    Seconds(0.6f);
    Do(0, [] { Barricade(2)->RepairBarricade(); });
    harness->StepFrames(3);
    EXPECT_EQ(Health(0, 2), 100);
    EXPECT_EQ(BarricadeCommands(0, 1), 3);
    // Whole: nothing to repair, nothing sent.
    Seconds(1.1f);
    // More than a second has passed since the last repair, so the interval cannot be the reason
    // that nothing is sent.
    Do(0, [] { Barricade(2)->RepairBarricade(); });
    harness->StepFrames(3);
    EXPECT_EQ(BarricadeCommands(0, 1), 3);

    // A barricade without parts repairs by the amount (no first part to pass).
    Do(0, [] {
        engine::GameObject* go = engine::GameObject::Create("Bare Barricade");
        go->AddComponent<kx_ZWSBarricade>();
    });
    // These frames let the new barricade register. The map's own are numbered 0 to 3, so it is
    // expected under 4.
    harness->StepFrames(2);
    Do(0, [] { Barricade(4)->ApplyDamage(60); });
    harness->StepFrames(3);
    Do(0, [] { Barricade(4)->RepairBarricade(); });
    harness->StepFrames(3);
    // 100 - 60 + 25 = 65.
    EXPECT_EQ(Health(0, 4), 65);
}

TEST_F(BarricadeTest, LookingAtABrokenBarricadeAndHoldingInteractRepairsItOnceASecond) {
    Play(1, 9);
    harness->StepFrames(5);
    // Called directly in place of the player's view ray. It is called once, while the barricade is
    // whole, and the prompt still appears after the damage, so the prompt follows the health for
    // as long as the barricade is looked at.
    Do(0, [] { Barricade(3)->OnRayDetectedByPlayer(); });
    harness->StepFrames(2);
    EXPECT_EQ(Prompt(0), "") << "a whole barricade has nothing to repair";
    Do(0, [] { Barricade(3)->ApplyDamage(60); });
    harness->StepFrames(3);
    EXPECT_EQ(Prompt(0), "HOLD TO REPAIR");
    // The key stays down until it is released below, so both repairs come from one hold: 40 to 65
    // at once, then 65 + 25 = 90, which jumps to 100.
    InteractKey(0, true);
    harness->StepFrames(3);
    EXPECT_EQ(Health(0, 3), 65) << "one repair at once";
    Seconds(0.5f);
    EXPECT_EQ(Health(0, 3), 65);
    Seconds(0.6f);
    EXPECT_EQ(Health(0, 3), 100) << "the next second's: 90, past the top part";
    EXPECT_EQ(Prompt(0), "") << "whole again";
    // Released before the next damage, or the held key would repair it and hide the prompt that is
    // checked next.
    InteractKey(0, false);
    // Looking away hides it.
    Do(0, [] { Barricade(3)->ApplyDamage(10); });
    harness->StepFrames(3);
    // At 90 no part is broken, as the top one breaks at 75. The prompt depends on health below
    // full, not on broken parts.
    EXPECT_EQ(Prompt(0), "HOLD TO REPAIR");
    Do(0, [] { Barricade(3)->OnUnDetectedByPlayer(); });
    harness->StepFrames(2);
    EXPECT_EQ(Prompt(0), "");
}

TEST_F(BarricadeTest, EveryClientShowsTheSameBarricadesAndOnlyTheMasterDamagesThem) {
    // Set before Play so that the first wave has a single zombie, the one the test steers.
    waves.zombieOnFirstWave = 1;
    Play(3, 9, 1);
    Record(2);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 2, 60 * 10));
    ASSERT_TRUE(harness->StepUntil([&] { return !ZombieViews(0).empty(); }, 60 * 3));
    Invulnerable(2);
    const int zombie = ZombieViews(0).front();
    // The master's zombie, outside the north-west window and chasing the master's player inside.
    Do(0, [zombie] {
        auto* z = Zombie(zombie);
        auto* b = Barricade(0);
        // The offset is in the barricade's own space, so it follows the barricade's position and
        // rotation.
        const Vector3 outside = b->transform()->TransformPoint(Vector3(0, -0.8f, 0.45f));
        // Agent and transform are both moved so that they agree on where the zombie stands.
        z->navMeshAgent()->Warp(outside);
        z->transform()->SetPosition(outside);
        z->playerToAttack = kx_GameManager::Instance()->LocalPlayer->transform();
        // Lets it attack at once instead of waiting out its pause between attacks.
        z->nextAttackPossibleAt = 0;
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Health(0, 0) < 100; }, 60 * 10)) << "the zombie hits the barricade";
    // Ties the lost health to this zombie: its current target has to be barricade 0 itself.
    EXPECT_TRUE(Get<bool>(0, [zombie] {
        return dynamic_cast<kx_ZWSBarricade*>(Zombie(zombie)->ActiveDamageable()) == Barricade(0);
    }));
    // Held still from here: the healths compared are the last it dealt.
    Do(0, [zombie] {
        auto* z = Zombie(zombie);
        // 1e9 lies far beyond any time the test reaches. The second that follows lets the last hit
        // arrive at client 1 before the two are compared.
        z->movementFrozenUntil = z->nextAttackPossibleAt = 1e9f;
    });
    Seconds(1);
    EXPECT_EQ(Health(1, 0), Health(0, 0));
    EXPECT_EQ(Broken(1, 0), Broken(0, 0));

    Do(0, [] {
        // The damage is worked out from the health left, so the result is 40 however often the
        // zombie hit: from 80, for example, it deals 40. At 40 the parts at 75 and 50 are broken.
        Barricade(0)->ApplyDamage(Barricade(0)->GetHealth() - 40);
        Barricade(3)->ApplyDamage(90);
    });
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Health(i, 0), 40) << i;
        EXPECT_EQ(Broken(i, 0), (std::vector<int>{1, 1, 0, 0})) << i;
        EXPECT_EQ(Health(i, 3), 10) << i;
    }
    // B repairs; the repair counts everywhere.
    Do(1, [] { Barricade(0)->RepairBarricade(); });
    harness->StepFrames(5);
    for (int i = 0; i < 2; ++i) {
        // 40 + 25 = 65 lifts the barricade over 50 but not over 75, so only the second part mends.
        // Any client may repair, while damage counts only from the master.
        EXPECT_EQ(Health(i, 0), 65) << i;
        EXPECT_EQ(Broken(i, 0), (std::vector<int>{1, 0, 0, 0})) << i;
    }
    // B's forged damage and sync change nothing anywhere.
    const int commandsBefore = BarricadeCommands(0, 0);
    Do(1, [] {
        kx_ZWSBarricadeManager::Instance()->SendDamage(0, 1);
        // A real snapshot with only the healths replaced. Its other fields stay valid, which
        // leaves the sender as the reason to refuse it.
        engine::net::NetHashtable sync = kx_ZWSBarricadeManager::Instance()->SyncData();
        sync.Set("health", engine::net::NetValue(engine::net::NetArray{
                               engine::net::NetValue(std::int32_t{0}), engine::net::NetValue(std::int32_t{0}),
                               engine::net::NetValue(std::int32_t{0}), engine::net::NetValue(std::int32_t{0})}));
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::Barricades, sync);
    });
    harness->StepFrames(5);
    // The recorder counts arrivals whether or not they are applied, so this shows that the healths
    // stayed the same because the damage was refused, not because it was lost.
    EXPECT_EQ(BarricadeCommands(0, 0), commandsBefore + 1) << "it arrived";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Health(i, 0), 65) << i;
        EXPECT_EQ(Health(i, 1), 100) << i;
        EXPECT_GE(Count(i, "dropped: a damage not from the master client"), 1) << i;
    }

    // C joins: the master's answer holds all four, and C shows what the others show.
    const int ids = Get<int>(0, [] {
        const engine::net::NetHashtable sync = kx_ZWSBarricadeManager::Instance()->SyncData();
        const auto* array = sync.Find("id");
        // Gives -1 when "id" is absent or not an array, so that differs from an empty list.
        return array && array->Get<engine::net::NetArray>() ? static_cast<int>(array->Get<engine::net::NetArray>()->size()) : -1;
    });
    EXPECT_EQ(ids, 4);
    // Client 2 was not in the map for the earlier commands, so what it shows has to come from the
    // master's answer.
    JoinMap(2);
    Prepare(2);
    harness->StepFrames(30);
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(Health(2, id), Health(0, id)) << id;
        EXPECT_EQ(Broken(2, id), Broken(0, id)) << id;
    }
    // A fixed value besides the comparisons, which would also hold if both clients lacked the
    // barricade. At 10 health the parts at 75, 50 and 25 are broken and the one at 0 stands.
    EXPECT_EQ(Broken(2, 3), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(BarricadeTest, BadMessagesAreLoggedAndOnlyTheirSoundPartApplies) {
    Play(1, 9);
    harness->StepFrames(5);
    using engine::net::NetArray;
    using engine::net::NetHashtable;
    using engine::net::NetKey;
    using engine::net::NetValue;
    // The command is stored under this byte key and must itself be a byte: 0 sets a health after
    // damage, 1 repairs by an amount, 2 syncs lists of ids and healths.
    const NetKey key(std::uint8_t{192});
    const auto ints = [](std::initializer_list<int> v) {
        NetArray a;
        for (int x : v) a.Push(NetValue(static_cast<std::int32_t>(x)));
        return NetValue(std::move(a));
    };
    // The cases run in order on the same barricades, so the expected healths carry over: the 10
    // and 20 set by one case are still there in the next two.
    struct Case {
        NetHashtable data;
        std::vector<int> healths;  // of barricades 0..3 afterwards
    };
    // The first six are refused whole: no command, a command that is not a byte, a health given as
    // text, a negative amount, an unknown barricade 7 and an unknown command 9. A sync applies
    // pair by pair: three ids with two healths set barricades 0 and 1, and the unknown id 99 is
    // skipped while 3 is still set. In the last case "id" is not a list, so nothing applies.
    const std::vector<Case> cases = {
        {NetHashtable{{"id", NetValue(std::int32_t{0})}, {"health", NetValue(std::int32_t{5})}}, {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::int32_t{0})}, {"id", NetValue(std::int32_t{0})}, {"health", NetValue(std::int32_t{5})}},
         {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{0})}, {"id", NetValue(std::int32_t{0})}, {"health", NetValue("5")}},
         {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{1})}, {"id", NetValue(std::int32_t{0})}, {"amount", NetValue(std::int32_t{-30})}},
         {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{0})}, {"id", NetValue(std::int32_t{7})}, {"health", NetValue(std::int32_t{5})}},
         {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{9})}}, {100, 100, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{2})}, {"id", ints({0, 1, 2})}, {"health", ints({10, 20})}}, {10, 20, 100, 100}},
        {NetHashtable{{key, NetValue(std::uint8_t{2})}, {"id", ints({3, 99})}, {"health", ints({30, 30})}}, {10, 20, 100, 30}},
        {NetHashtable{{key, NetValue(std::uint8_t{2})}, {"id", NetValue(std::int32_t{2})}, {"health", ints({1})}},
         {10, 20, 100, 30}},
    };
    const int master = Actor(0);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const NetHashtable data = cases[c].data;
        // Handed straight to the handler with the master's number as sender, so only the contents
        // can cause a refusal. The healths are read without stepping frames, so the handler has to
        // apply them before it returns.
        Do(0, [data, master] { kx_ZWSBarricadeManager::Instance()->OnMessage(data, master); });
        std::vector<int> healths;
        for (int id = 0; id < 4; ++id) healths.push_back(Health(0, id));
        EXPECT_EQ(healths, cases[c].healths) << "case " << c;
    }
    // Seven of the nine are refused whole: the first six and the last.
    EXPECT_GE(Count(0, "Barricade message from player"), 7);
}

}  // namespace
