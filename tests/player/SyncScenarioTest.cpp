// Copies following their owners through the stream, the gun id byte, team
// mates and enemies, weapon calls.

#include <gtest/gtest.h>

#include "support/PlayerScenario.h"
#include "platform/core/Templates.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

using namespace Vantor;
using engine::Vector3;
using playertest::PlayerScenario;

namespace {
// Follows the owner's state to its copies: position and gun id through the regular stream, shots
// through separate calls. Most tests start a match, change something on the owner's machine, step
// the harness and look at the copy on machine 0. The two helpers put a known pair of weapons on a
// player and report which of them are shown. They work on the machine they run on, so both are
// called inside Do or Get after the player has spawned. The last test hands updates to the copy
// directly.
thread_local std::unique_ptr<engine::LogCapture> t_log;

// Third-person weapons for gun ids 0 and 1 on this machine's object of `nick`,
// each paired with a first-person gun of the same id.
void GiveThirdPersonGuns(const std::string& nick) {
    auto* player = PlayerScenario::PlayerOf(nick);
    auto* sync = player->GetComponent<kx_PlayerNetwork>();
    auto* guns = player->GetComponent<kx_GunManager>();
    // Only these two: the template's own third-person weapons leave the list.
    sync->NetworkGuns.clear();
    engine::GameObject* holder = engine::GameObject::Create("TPWeapons");
    holder->transform()->SetParent(player->RemoteObjects.get()->transform(), false);
    for (int id = 0; id < 2; ++id) {
        engine::GameObject* fp = engine::GameObject::Create("FPGun" + std::to_string(id));
        fp->transform()->SetParent(player->LocalObjects.get()->transform(), false);
        auto* gun = fp->AddComponent<kx_Gun>();
        gun->GunID = id;
        // Guns that are already in the list stay there, so the ones made here come last.
        guns->AllGuns.emplace_back(gun);
        engine::GameObject* tp = engine::GameObject::Create("TPGun" + std::to_string(id));
        tp->transform()->SetParent(holder->transform(), false);
        auto* remote = tp->AddComponent<kx_NetworkGun>();
        // The third-person weapon gets no id of its own here. This link to the first-person gun is
        // its only tie to one.
        remote->LocalGun = gun;
        sync->NetworkGuns.emplace_back(remote);
    }
}

// One flag for each third-person weapon in list order. After GiveThirdPersonGuns, {false, true}
// means that only gun 1 is shown.
std::vector<bool> ShownGuns(const std::string& nick) {
    std::vector<bool> shown;
    for (auto& gun : PlayerScenario::PlayerOf(nick)->GetComponent<kx_PlayerNetwork>()->NetworkGuns)
        shown.push_back(gun.get()->gameObject()->activeSelf());
    return shown;
}
}  // namespace

TEST_F(PlayerScenario, GunIdsTravelAsOneByte) {
    // 255 stands for no weapon, so 254 is the highest id that can travel. Ids outside the range
    // become 255 and do not wrap: cut to a byte, 300 would arrive as gun 44 and -5 as gun 251.
    const std::pair<int, int> cases[] = {{-1, 255}, {0, 0}, {7, 7}, {254, 254}, {255, 255}, {300, 255}, {-5, 255}};
    for (auto [id, byte] : cases) EXPECT_EQ(kx_PlayerNetwork::GunIdToByte(id), byte) << id;
    EXPECT_EQ(kx_PlayerNetwork::GunIdFromByte(255), -1);
    EXPECT_EQ(kx_PlayerNetwork::GunIdFromByte(9), 9);
}

TEST_F(PlayerScenario, ACopyFollowsItsOwnerAfterTheFirstUpdateButNotWhileParented) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    const Vector3 target{4, 0, -3};
    Do(1, [&] {
        // The owner is placed by hand here, not by its movement controller.
        if (auto* controller = PlayerOf("p1")->playerReferences()->firstPersonController.get())
            controller->SetEnabled(false);
        PlayerOf("p1")->transform()->SetPosition(target);
    });
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(0, [&] { return Vector3::Distance(PlayerOf("p1")->transform()->position(), target) < 0.01f; });
    }));
    // Part way between two updates the copy is between the two positions.
    Do(1, [&] { PlayerOf("p1")->transform()->SetPosition(target + Vector3{10, 0, 0}); });
    bool between = false;
    for (int frame = 0; frame < 60 && !between; ++frame) {
        harness->Step(1.0f / 60.0f);
        const float x = Get<float>(0, [] { return PlayerOf("p1")->transform()->position().x; });
        // Half a unit at each end is left out, which makes the range 4.5 to 13.5. A copy that
        // jumped straight to the new place would never be seen inside it.
        between = x > target.x + 0.5f && x < target.x + 9.5f;
    }
    EXPECT_TRUE(between);
    // Seated (parented) copies keep their placement.
    Do(0, [] {
        engine::GameObject* seat = engine::GameObject::Create("Seat");
        seat->transform()->SetPosition({-20, 0, 0});
        // Only machine 0 seats the copy. The owner stays unparented and keeps sending positions.
        PlayerOf("p1")->transform()->SetParent(seat->transform(), false);
        PlayerOf("p1")->transform()->SetLocalPosition({0, 0, 0});
    });
    // Far from the seat, so a copy that still followed the stream would clearly leave x = -20.
    Do(1, [&] { PlayerOf("p1")->transform()->SetPosition({50, 0, 50}); });
    Steps(40);
    Do(0, [] { EXPECT_LT(Vector3::Distance(PlayerOf("p1")->transform()->position(), {-20, 0, 0}), 0.01f); });
}

TEST_F(PlayerScenario, NoWeaponTravelsAs255AndHidesEveryThirdPersonGun) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    // Each machine has its own object for p1, so the weapons are added on both. The owner needs
    // them to choose a gun, the copy to show one.
    Do(0, [] { GiveThirdPersonGuns("p1"); });
    Do(1, [] {
        GiveThirdPersonGuns("p1");
        PlayerOf("p1")->GetComponent<kx_GunManager>()->PlayerEquip.clear();  // an empty hand
    });
    Steps(20);
    Do(0, [] {
        auto* sync = PlayerOf("p1")->GetComponent<kx_PlayerNetwork>();
        EXPECT_EQ(sync->networkGunID, 255);
        EXPECT_EQ(ShownGuns("p1"), (std::vector<bool>{false, false}));
    });
    Do(1, [] {
        auto* guns = PlayerOf("p1")->GetComponent<kx_GunManager>();
        engine::Ref<kx_Gun> second;
        // The loop runs to the end, so the last gun with id 1 wins. That is the one the helper
        // appended, even if the template brought another with the same id.
        for (auto& gun : guns->AllGuns)
            if (gun && gun.get()->GunID == 1) second = gun;
        guns->PlayerEquip = {second};
        // Points at the only entry of the new list. An index left from the old list could lie
        // outside it.
        guns->currentWeaponIndex = 0;
    });
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(0, [] { return ShownGuns("p1") == std::vector<bool>{false, true}; });
    }));
    Do(0, [] {
        auto* sync = PlayerOf("p1")->GetComponent<kx_PlayerNetwork>();
        EXPECT_EQ(sync->CurrenGun.get()->GetWeaponID(), 1);
    });
    // Fire calls reach the copy's current weapon; a grenade type only warns.
    Do(0, [] { t_log = std::make_unique<engine::LogCapture>(); });
    Do(1, [] {
        auto* sync = PlayerOf("p1")->GetComponent<kx_PlayerNetwork>();
        sync->ReplicateFire(GunType::Machinegun, {0, 0, 10}, {0, 0, 1});
        sync->ReplicateFire(GunType::Grenade, {0, 0, 10}, {0, 0, 1});
    });
    Steps(5);
    Do(0, [] {
        auto* sync = PlayerOf("p1")->GetComponent<kx_PlayerNetwork>();
        // The machinegun shot was replayed on the current weapon (a visual copy of the record).
        EXPECT_TRUE(sync->CurrenGun.get()->m_BulletData.isNetwork);
        // The values are those of the last argument given to ReplicateFire, so the shot's data
        // arrived along with the call.
        EXPECT_EQ(sync->CurrenGun.get()->m_BulletData.Inaccuracity, engine::Vector3(0, 0, 1));
        EXPECT_EQ(t_log->Count("Not defined weapon type to sync bullets.", static_cast<int>(engine::LogType::Warning)), 1);
        t_log.reset();
    });
}

TEST_F(PlayerScenario, TeamMatesTakeDamageAcceptanceFromFriendlyFireAndFreeForAllCopiesAreEnemies) {
    struct Case {
        const char* mode;
        bool friendlyFire;
        bool mateAccepts;
    };
    // p1 shares p0's team in all three cases. In TDM it accepts damage only with friendly fire on,
    // while in FFA the shared team does not matter.
    const Case cases[] = {{"TDM", false, false}, {"TDM", true, true}, {"FFA", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.friendlyFire ? " with friendly fire" : ""));
        StartMatch({Team::Team1, Team::Team1, Team::Team2},
                   engine::net::NetHashtable{{"rGm", std::string(c.mode)}, {"rFf", c.friendlyFire}});
        Steps(70);  // the slow loop has run everywhere
        Do(0, [&] {
            EXPECT_EQ(HealthOf("p1")->damageEnable, c.mateAccepts);
            // p2 is on the other team and must accept damage in each case.
            EXPECT_TRUE(HealthOf("p2")->damageEnable);
        });
        // Ends the current match before the server is replaced, so the next case begins with no
        // rooms or players left from this one.
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(PlayerScenario, OfflineWeaponBlockingSendsNothingAndTakesEffect) {
    Start(1, [](int, engine::Engine&) { content::player::RegisterTemplates(); });
    Do(0, [] {
        // Comes before CreateRoom, so that the room is made offline.
        Net().SetOfflineMode(true);
        Net().CreateRoom("solo");
    });
    Steps(2);
    Do(0, [] {
        // The game manager has to exist before it can be asked to spawn the player.
        AddMatchObjects();
        ASSERT_TRUE(kx_GameManager::Instance()->SpawnPlayer(Team::Team1));
    });
    Steps(2);
    Do(0, [] {
        GiveThirdPersonGuns("p0");
        auto* sync = PlayerOf("p0")->GetComponent<kx_PlayerNetwork>();
        // A valid id beforehand, so that the -1 below can only come from the block.
        sync->currentGunID = 1;
        // Taken directly before the call, so an equal count afterwards means that blocking sent
        // nothing, although it took effect locally.
        const auto before = Net().traffic().messagesOut;
        sync->SetWeaponBlocked(1);
        EXPECT_EQ(Net().traffic().messagesOut, before);
        EXPECT_TRUE(sync->isWeaponBlocked);
        EXPECT_EQ(sync->currentGunID, -1);
        EXPECT_EQ(ShownGuns("p0"), (std::vector<bool>{false, false}));
    });
}

TEST_F(PlayerScenario, AMalformedStreamUpdateIsDroppedWholeAndTheCopyKeepsItsState) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    Steps(20);
    Do(0, [] {
        auto* sync = PlayerOf("p1")->GetComponent<kx_PlayerNetwork>();
        // A real update must have arrived first. Otherwise there would be no received state for
        // the malformed ones to disturb.
        ASSERT_TRUE(sync->m_ReceivedNetworkUpdate);
        const auto samples = sync->PositionControl().SampleCount();
        const int gun = sync->networkGunID;
        engine::LogCapture log;
        using engine::net::NetArray;
        using engine::net::NetValue;
        // The fourth value is the body state, where 3 is Crouching, and the sixth is the gun id.
        // The bad updates below each differ from this one in a single respect: length, type or
        // range.
        const NetArray good{Vector3{9, 9, 9}, engine::Quaternion::identity(), Vector3{}, std::uint8_t{3}, true,
                            std::uint8_t{4}, std::uint8_t{1}, Vector3{}, 0.5f};
        std::vector<NetArray> bad;
        bad.push_back(NetArray{Vector3{9, 9, 9}});                         // too few
        bad.push_back(NetArray{Vector3{9, 9, 9}, engine::Quaternion::identity(), Vector3{}, std::uint8_t{3}, true,
                               std::int32_t{4}, std::uint8_t{1}, Vector3{}, 0.5f});  // gun id as an int
        bad.push_back(NetArray{Vector3{9, 9, 9}, engine::Quaternion::identity(), Vector3{}, std::uint8_t{200}, true,
                               std::uint8_t{4}, std::uint8_t{1}, Vector3{}, 0.5f});  // no such body state
        for (const auto& values : bad) {
            auto stream = engine::net::NetStream::ForReading(values);
            engine::net::MessageInfo info;
            // Far later than the samples already held, so age cannot be the reason for dropping
            // the update.
            info.timestamp = 1e9;
            sync->OnSerializeView(stream, info);
        }
        EXPECT_EQ(log.Count("Dropped a stream update", static_cast<int>(engine::LogType::Warning)), 3);
        // Samples, gun id and body state are checked together, because the bad updates also carry
        // usable values. Applying those before the faulty one was found would show here.
        EXPECT_EQ(sync->PositionControl().SampleCount(), samples);
        EXPECT_EQ(sync->networkGunID, gun);
        EXPECT_NE(sync->NetworkBodyState, PlayerState::Crouching);
        // A well-formed update of the same shape is taken.
        auto stream = engine::net::NetStream::ForReading(good);
        engine::net::MessageInfo info;
        info.timestamp = 1e9;
        sync->OnSerializeView(stream, info);
        EXPECT_EQ(sync->NetworkBodyState, PlayerState::Crouching);
        EXPECT_EQ(sync->networkGunID, 4);
        // The buffer holds at most 8 samples: 5 become 6, but 8 stay 8 because the new one takes
        // the place of another.
        EXPECT_EQ(sync->PositionControl().SampleCount(), std::min<std::size_t>(samples + 1, 8));
    });
}
