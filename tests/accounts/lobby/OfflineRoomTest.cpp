// The offline room of map scenes: the room "Offline Room" with the match's
// room properties, from the offline screen's record or the component's fields.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/kx_OfflineRoom.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Templates.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;
using Vantor::kx_OfflineRoom;
using Info = Vantor::zt_OfflineModeManager::OfflineModeRoomInfo;

namespace {

// Brings up the offline room component in an in-process engine and reads back the room it makes
// from the network service. A test sets the static offline record or asks for a forced offline
// scene, then calls Room(), which adds the component and runs one frame; after that the room can
// be checked. The record outlives a test, so SetUp and TearDown both reset it.
class OfflineRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart, so saved preferences do not carry over between them.
        profile = std::filesystem::temp_directory_path() /
                  ("vantor-offline-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(profile);
        // Both directories are set before the game data starts up, so preferences read from then
        // on come from this test's own profile.
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        Info::Reset();
        Vantor::kx_GameData::RuntimeInitialize();
    }
    void TearDown() override {
        Info::Reset();
        std::filesystem::remove_all(profile);
    }
    kx_OfflineRoom* Room(bool forceOffline) {
        GameObject* object = GameObject::Create("Offline Room");
        // The object stays inactive while the component is added, so the component starts only
        // once forceOffline has its value. On an active object it could wake with the default
        // instead.
        object->SetActive(false);
        auto* room = object->AddComponent<kx_OfflineRoom>();
        room->forceOffline = forceOffline;
        object->SetActive(true);
        client.Tick(1.0f / 60.0f);
        return room;
    }
    // Call this only inside a room, since CurrentRoom() is dereferenced unchecked; the tests
    // assert InRoom() first.
    static const net::NetHashtable& Props() { return net::Network().CurrentRoom()->customProperties(); }

    // As a member, the engine is built before SetUp and destroyed after TearDown, so it exists
    // throughout both.
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(OfflineRoomTest, TheScreensRecordMakesTheRoom) {
    Info::IsOfflineMode = true;
    Info::GameMode = Vantor::GameMode::TDM;
    Info::MatchTime = 60;
    Info::IsFpp = true;
    Vantor::Internal::Structures::MapInfo depot;
    // The two names differ, which lets the checks tell rLn, the scene name "Depot", from rCsn, the
    // shown name "Depot Yard".
    depot.ShowName = "Depot Yard";
    depot.RealSceneName = "Depot";
    Info::MapInfo = depot;
    Room(false);
    auto& net = net::Network();
    ASSERT_TRUE(net.InRoom());
    EXPECT_TRUE(net.OfflineMode());
    EXPECT_EQ(net.CurrentRoom()->name(), "Offline Room");
    EXPECT_EQ(net.CurrentRoom()->maxPlayers(), 8);
    EXPECT_EQ(net.NickName(), "Single Player");
    const auto& p = Props();
    EXPECT_EQ(p.ValueOr<std::int32_t>("rTr", 0), 60);
    EXPECT_EQ(p.ValueOr<std::string>("rGm", ""), "TDM");
    EXPECT_EQ(p.ValueOr<std::string>("rLn", ""), "Depot");
    EXPECT_EQ(p.ValueOr<std::int32_t>("rGpr", -1), 2) << "an offline match is rounds in one match";
    EXPECT_EQ(p.ValueOr<bool>("rAt", false), true);
    EXPECT_EQ(p.ValueOr<std::string>("rCsn", ""), "Depot Yard");
    EXPECT_EQ(p.ValueOr<std::int32_t>("rG", 0), 25);
    EXPECT_EQ(p.ValueOr<bool>("rFf", true), false);
    EXPECT_EQ(p.ValueOr<std::int32_t>("rMp", 0), 1000);
    EXPECT_EQ(p.ValueOr<std::string>("rPsw", "x"), "");
    EXPECT_EQ(p.ValueOr<bool>("rWb", false), true);
    EXPECT_EQ(p.ValueOr<bool>("rWv", true), false);
    EXPECT_EQ(p.ValueOr<std::string>("cVm", ""), std::string(Vantor::kx_GameTexts::FPP));
    // The key has to be absent altogether, unlike in the lobby's rooms, which carry it. A ValueOr
    // check could not tell a missing key from a value equal to its fallback.
    EXPECT_FALSE(p.Contains("rSp"));
}

TEST_F(OfflineRoomTest, TheComponentsFieldsMakeTheRoomOfAForcedOfflineScene) {
    // The preference has to be saved before Room(), because the room's properties are settled
    // while the component starts.
    PlayerPrefs::SetInt("TutorialOver", 1);
    // The record stays as SetUp reset it, so forceOffline alone leads to this room. It holds 1
    // player, against 8 in the room made from the record.
    Room(true);
    ASSERT_TRUE(net::Network().InRoom());
    const auto& p = Props();
    EXPECT_EQ(p.ValueOr<std::int32_t>("rTr", 0), 9989);
    EXPECT_EQ(p.ValueOr<std::string>("rGm", ""), "FFA");
    EXPECT_EQ(p.ValueOr<std::int32_t>("rGpr", -1), 1);
    EXPECT_EQ(p.ValueOr<std::string>("rLn", ""), "Depot") << "the game data's first map";
    EXPECT_EQ(p.ValueOr<bool>("rWb", false), true) << "bots once the tutorial is over";
    EXPECT_EQ(p.ValueOr<std::string>("cVm", ""), std::string(Vantor::kx_GameTexts::TPP));
    EXPECT_EQ(net::Network().CurrentRoom()->maxPlayers(), 1);
}

TEST_F(OfflineRoomTest, NoOfflineFlagLeavesTheServiceOnline) {
    // The service is put offline first so that the component has something to undo; from an online
    // start the checks could pass without it doing anything.
    net::Network().SetOfflineMode(true);
    client.Tick(1.0f / 60.0f);
    Room(false);
    EXPECT_FALSE(net::Network().OfflineMode());
    EXPECT_FALSE(net::Network().InRoom());
}

TEST_F(OfflineRoomTest, ASecondOfflineMatchStillGetsItsRoom) {
    Info::IsOfflineMode = true;
    Room(false);
    ASSERT_TRUE(net::Network().InRoom());
    net::Network().LeaveRoom();
    // This frame lets the leave finish. The service is still offline afterwards, so the second
    // component has to make its room from the state it finds, not from a new connection event.
    client.Tick(1.0f / 60.0f);
    ASSERT_FALSE(net::Network().InRoom());
    Room(false);
    EXPECT_TRUE(net::Network().InRoom()) << "offline already: the connection is not reported again";
}

}  // namespace

namespace {

// The network facade of an offline map scene: a missing one is made from the component's template (the
// game data's start-up makes it when there is no such template); an existing one is reused.
TEST_F(OfflineRoomTest, AMissingNetworkFacadeIsMadeFromItsTemplateAnExistingOneIsReused) {
    struct Case {
        const char* name;
        bool facadeBefore;
        bool templateRegistered;
        bool fromTemplate;
    };
    const Case cases[] = {
        {"an existing facade", true, true, false},
        {"none, with the template", false, true, true},
        {"none, without a template", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registered builder holds a reference to this local, so the template must be
        // unregistered before the iteration ends, or a later use would write to a dead variable.
        int built = 0;
        if (c.templateRegistered)
            Templates::Register(kx_OfflineRoom::kNetworkTemplate, [&built](GameObject& object) {
                ++built;
                object.AddComponent<Vantor::kx_RoomNetwork>();
            });
        // Inactive facades are included and destruction is immediate, so Instance() is already
        // null at the check below. Deferred destruction would leave the old facade for the
        // component to find.
        if (!c.facadeBefore)
            for (auto* facade : FindObjectsOfType<Vantor::kx_RoomNetwork>(true)) DestroyImmediate(facade->gameObject());
        ASSERT_EQ(Vantor::kx_RoomNetwork::Instance() != nullptr, c.facadeBefore);
        Room(true);
        EXPECT_EQ(FindObjectsOfType<Vantor::kx_RoomNetwork>(true).size(), 1u);
        // Only the second case uses the template. In the first it is registered too, but the
        // existing facade wins and the count stays 0.
        EXPECT_EQ(built, c.fromTemplate ? 1 : 0);
        EXPECT_EQ(Vantor::kx_GameData::NetworkGameInstance(), Vantor::kx_RoomNetwork::Instance());
        EXPECT_TRUE(net::Network().InRoom());
        Templates::Unregister(kx_OfflineRoom::kNetworkTemplate);
        // The cases share one network service, so the room is left and a frame run before the next
        // case; otherwise its InRoom() check could pass on this case's room.
        net::Network().LeaveRoom();
        client.Tick(1.0f / 60.0f);
    }
}

}  // namespace
