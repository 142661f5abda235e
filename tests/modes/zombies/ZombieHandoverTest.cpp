// A player joining mid-wave, the master leaving, and messages forged by a
// player who is not the master.

#include "modes/zombies/ZombieScenario.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace Vantor;
using namespace zombietest;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

class ZombieHandoverTest : public ZombieScenario {
protected:
    void Send(int i, const NetHashtable& data) {
        Do(i, [data] { kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::ZombieWaves, data); });
    }
    static NetValue Byte(int v) { return NetValue(static_cast<std::uint8_t>(v)); }
    int Left(int i) { return Get<int>(i, [] { return Mode()->zombiesLeftToSpawn; }); }
    int AliveZombies(int i) { return Get<int>(i, [] { return Mode()->zombiesAlive; }); }
};

TEST_F(ZombieHandoverTest, AJoinerTakesTheWaveAndTheNewMasterRunsIt) {
    waves.zombieOnFirstWave = 20;
    Play(3, 3, 1);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 2, 60 * 10));
    Invulnerable(2);
    Seconds(3.5f);
    const int hurt = ZombieViews(0).front();
    Hit(1, hurt, 30);
    harness->StepFrames(5);

    // C joins mid-wave: the state, the living players and the wave by the sync, the counters by the
    // stream, each zombie's health from the master.
    JoinMap(2);
    Do(2, [] { kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), Team::All); });
    harness->StepFrames(30);
    EXPECT_EQ(Get<int>(2, [] { return static_cast<int>(Mode()->GameState()); }), static_cast<int>(ZombieGameState::Wave));
    EXPECT_EQ(Alive(2), Alive(0));
    EXPECT_EQ(Alive(2), (std::vector<int>{Actor(0), Actor(1)}));
    EXPECT_EQ(Left(2), Left(0));
    EXPECT_EQ(AliveZombies(2), AliveZombies(0));
    EXPECT_EQ(ZombieViews(2), ZombieViews(0));
    EXPECT_EQ(ZombieHealth(2, hurt), 70);

    // Forged by B: a wave finish, a zombie death, a game over and a countdown change nothing.
    const int left = Left(0), alive = AliveZombies(0);
    Send(1, {{"cmd", Byte(2)}});
    Send(1, {{"cmd", Byte(4)}});
    Send(1, {{"cmd", Byte(6)}});
    Send(1, {{"cmd", Byte(3)}, {"actor", NetValue(engine::net::PlayerRef{Actor(0)})}});  // A's death, not B's
    Send(1, {{"cmd", Byte(0)}, {"wave", NetValue(std::string("1"))}});                  // wrong-typed, and not the master
    Do(1, [] { Net().GetView(30)->RPC("RpcZMCountDown", engine::net::RpcTarget::All, static_cast<std::int32_t>(0)); });
    // Zombie calls: damage in A's name, attacks and stuns from B (not the owner), an attack that does not
    // exist and a health sync of the wrong type from the master.
    const int aView = Get<int>(0, [] { return kx_Vantor::LocalPlayer::ViewID(); });
    Do(1, [hurt, aView] {
        auto* view = Zombie(hurt)->networkView();
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{50}, std::string("Pistol"), engine::Vector3{},
                  static_cast<std::int32_t>(aView), false, std::int32_t{0});
        view->RPC("RpcAttack", engine::net::RpcTarget::All, std::int32_t{0});
        view->RPC("RpcZombieStunned", engine::net::RpcTarget::All, 90.0f, std::int32_t{0});
        view->RPC("RpcPlayAnimationTrigger", engine::net::RpcTarget::All, std::string("JumpOverBarricade"), 1.2f,
                  engine::Vector3{0, 0, 1});
    });
    Do(0, [hurt] {
        auto* view = Zombie(hurt)->networkView();
        view->RPC("RpcAttack", engine::net::RpcTarget::All, std::int32_t{7});
        view->RPC("RpcSyncHealth", engine::net::RpcTarget::Others, std::string("1"));
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{5}, std::string("Pistol"));
    });
    harness->StepFrames(5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return static_cast<int>(Mode()->GameState()); }), static_cast<int>(ZombieGameState::Wave));
        EXPECT_FALSE(Get<bool>(i, [] { return Mode()->gameOver(); })) << i;
        EXPECT_EQ(Alive(i).size(), 2u) << i;
        EXPECT_EQ(Get<int>(i, [] { return Mode()->currentRound; }), 0) << i;
    }
    EXPECT_EQ(Left(0), left);
    EXPECT_EQ(AliveZombies(0), alive);
    EXPECT_EQ(Count(0, "Zombie wave message from player"), 5);
    EXPECT_EQ(Count(0, "Refused \"RpcZMCountDown\""), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ZombieHealth(i, hurt), 70) << i;
        EXPECT_EQ(Count(i, "Refused \"RpcDoDamage\""), 1) << i;
        EXPECT_EQ(Count(i, "from actor 2: not the zombie's owner"), 3) << i;
        EXPECT_EQ(Count(i, "attack 7 does not exist"), 1) << i;
        EXPECT_EQ(Count(i, "\"RpcDoDamage\" on"), 2) << "the refusal and the short call, client " << i;
    }
    EXPECT_EQ(Count(2, "Dropped \"RpcSyncHealth\""), 1);

    // The master leaves: B adopts the zombies (their agents run on B only), picks targets at once and
    // spawns on from the counters it had streamed.
    Do(0, [] { Net().LeaveRoom(); });
    harness->StepFrames(10);
    ASSERT_TRUE(Get<bool>(1, [] { return Net().IsMasterClient(); }));
    const std::vector<int> adopted = ZombieViews(1);
    ASSERT_FALSE(adopted.empty());
    for (int id : adopted) {
        EXPECT_TRUE(Get<bool>(1, [id] { return Zombie(id)->navMeshAgent()->enabled(); })) << id;
        EXPECT_FALSE(Get<bool>(2, [id] { return Zombie(id)->navMeshAgent()->enabled(); })) << id;
    }
    harness->StepFrames(2);
    EXPECT_TRUE(Get<bool>(1, [] {
        for (auto* z : Zombies())
            if (!z->playerToAttack) return false;
        return true;
    })) << "the adopted zombies pick players";
    const int leftBefore = Left(1);
    ASSERT_GT(leftBefore, 2);
    KillAll(1);
    Seconds(3.5f);
    EXPECT_LT(Left(1), leftBefore) << "B spawns on";
    EXPECT_EQ(Left(2), Left(1));
}

TEST_F(ZombieHandoverTest, TheCountdownGoesOnFromItsValueAfterTheMasterLeaves) {
    waves.preparationTime = 10;
    Play(2, 3);
    ASSERT_TRUE(harness->StepUntil([&] {
        const auto counts = Get<std::vector<int>>(1, [] { return Recorder()->counts; });
        return !counts.empty() && counts.back() == 6;
    }, 60 * 15));
    Do(0, [] { Net().LeaveRoom(); });
    Seconds(2.5f);
    EXPECT_EQ(Get<std::vector<int>>(1, [] { return Recorder()->counts; }),
              (std::vector<int>{9, 8, 7, 6, 5, 4}));
}

}  // namespace
