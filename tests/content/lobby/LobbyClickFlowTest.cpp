// "MainMenu" played with the mouse, as under --window: every step is a click
// through the input devices and the event system. Two clients on the
// in-process room service: A opens the creation form, names the room and
// creates it; B joins it from its row of the room list; in the waiting room B
// clicks READY and A START, and both load the room's map. A third pair of
// clicks opens the matchmaking window and shows its mode cards.

#include <gtest/gtest.h>

#include "LobbyClients.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"
#include "accounts/lobby/matchmaking/kx_ModeCardOptionUI.h"
#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "platform/net/NetworkService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITestDriver.h"

using namespace Vantor;
using LCS = kx_Lobby::LobbyConnectionState;

namespace {

class LobbyClickFlowTest : public lobbytest::LobbyClients {
protected:
    // Clients A, B ... connected by their lobby; the maps are played from the data folder.
    void Lobby(int clients) {
        Start(clients, DataWith({{"Asset Downloader Data.json",
                                  R"({"isEnable": false, "contentServerURL": "", "mapDetailsList": []})"}}));
        ASSERT_TRUE(Until([&] {
            for (int i = 0; i < clients; ++i)
                if (!Get<bool>(i, [] {
                        return kx_Lobby::Instance() && kx_Lobby::Instance()->connectionState == LCS::Connected &&
                               engine::net::Network().InLobby();
                    }))
                    return false;
            return true;
        }));
        // The loading screen has faded away.
        Seconds(3);
    }
    template <class R>
    R Get(int i, const std::function<R()>& fn) {
        R r{};
        harness->Run(i, [&](engine::Engine&) { r = fn(); });
        return r;
    }
    void Do(int i, const std::function<void()>& fn) {
        harness->Run(i, [&](engine::Engine&) { fn(); });
    }
    void Seconds(double s) { harness->StepFrames(static_cast<int>(s * 60 + 0.5)); }
    bool InRoom(int i) { return Get<bool>(i, [] { return engine::net::Network().InRoom(); }); }
    // Clicks the widget on client i (false when there is no such widget).
    bool Click(int i, const std::string& path) {
        return Get<bool>(i, [&] {
            engine::ui::UITestDriver driver(engine::Engine::Current());
            return driver.Click(path);
        });
    }
    bool Shown(int i, const std::string& path) {
        return Get<bool>(i, [&] {
            engine::ui::UITestDriver driver(engine::Engine::Current());
            return driver.Find(path) != nullptr;
        });
    }
    bool Type(int i, const std::string& path, const std::string& text) {
        return Get<bool>(i, [&] {
            engine::ui::UITestDriver driver(engine::Engine::Current());
            return driver.Type(path, text);
        });
    }
    std::string Scene(int i) {
        return Get<std::string>(i, [] { return engine::SceneManager::GetActiveScene().name(); });
    }
};

TEST_F(LobbyClickFlowTest, ARoomIsCreatedJoinedAndStartedByClicks) {
    ASSERT_NO_FATAL_FAILURE(Lobby(2));
    ASSERT_TRUE(Click(0, "Home/Buttons/Create Room"));
    ASSERT_TRUE(Get<bool>(0, [] { return kx_LobbyUI::Instance()->currentWindow == "create room"; }));
    ASSERT_TRUE(Type(0, "Create Room/Room Name", "Yard"));
    ASSERT_TRUE(Click(0, "Create Room/Create"));
    ASSERT_TRUE(Until([&] { return InRoom(0); }));
    EXPECT_EQ(Get<std::string>(0, [] { return engine::net::Network().CurrentRoom()->name(); }), "Yard");
    ASSERT_TRUE(Until([&] {
        return Get<bool>(0, [] {
            auto* start = engine::GameObject::Find("Waiting Room UI");
            return start && start->activeInHierarchy();
        });
    }));

    // B sees the row and clicks its JOIN.
    ASSERT_TRUE(Until([&] { return Shown(1, "Room List Row(Clone)/Join"); }));
    ASSERT_TRUE(Click(1, "Room List Row(Clone)/Join"));
    ASSERT_TRUE(Until([&] { return InRoom(1) && Get<int>(0, [] { return int(engine::net::Network().PlayerList().size()); }) == 2; }));
    EXPECT_EQ(Scene(0), "MainMenu") << "the waiting room comes first";
    EXPECT_EQ(Scene(1), "MainMenu");

    ASSERT_TRUE(Until([&] { return Shown(1, "Buttons/Ready"); }));
    // The lobby's black screen fades away from the waiting room.
    Seconds(1);
    ASSERT_TRUE(Click(1, "Buttons/Ready"));
    ASSERT_TRUE(Until([&] {
        return Get<bool>(0, [] {
            auto* gate = kx_WaitingRoomBase::Instance();
            const auto others = engine::net::Network().PlayerListOthers();
            return gate && !others.empty() && gate->IsPlayerReady(others.front());
        });
    }));
    ASSERT_TRUE(Click(0, "Buttons/Start"));
    ASSERT_TRUE(Until([&] { return Scene(0) == "Depot" && Scene(1) == "Depot"; }, 1200));
    EXPECT_EQ(Get<std::string>(1, [] { return engine::net::Network().CurrentRoom()->customProperties().ValueOr<std::string>("rLn", ""); }),
              "Depot");
}

TEST_F(LobbyClickFlowTest, BothPlayButtonsOpenTheMatchmakingWindowWithACardPerEnabledMode) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    // The second play button, found through the matchmaking add-on entry, opens the same window.
    ASSERT_TRUE(Click(0, "Quick Match/Quick Match"));
    Seconds(0.05);
    EXPECT_TRUE(Shown(0, "Matchmaking/Modes"));
    ASSERT_TRUE(Click(0, "Modes/Close"));
    Seconds(0.05);
    EXPECT_FALSE(Shown(0, "Matchmaking/Modes"));
    ASSERT_TRUE(Click(0, "Home/Play"));
    Seconds(0.05);
    const auto modes = Get<std::vector<GameMode>>(0, [] {
        std::vector<GameMode> shown;
        for (auto* card : engine::FindObjectsOfType<Addon::MatchMakingPro::kx_ModeCardOptionUI>(false))
            shown.push_back(card->cacheGameMode.gameMode);
        return shown;
    });
    const auto enabled = Get<std::vector<GameMode>>(0, [] {
        std::vector<GameMode> all;
        for (const auto& mode : kx_GameData::Instance()->gameModes)
            if (mode.isEnabled) all.push_back(mode.gameMode);
        return all;
    });
    EXPECT_EQ(modes, enabled) << "the game data was cached before the window first showed";
    // The first card (TDM) starts a search: the search page with its counter.
    ASSERT_TRUE(Click(0, "Cards/Mode Card(Clone)"));
    EXPECT_TRUE(Get<bool>(0, [] { return Addon::MatchMakingPro::kx_MatchmakingPro::Instance()->findingMatch; }));
    EXPECT_TRUE(Shown(0, "Matchmaking/Search/Cancel"));
}

}  // namespace
