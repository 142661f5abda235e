// Jetpack pickups on harness clients in one room: the master places the
// first pickups at free points of each group; a player walking into one
// takes it (once, whoever touches it in the same frame); its death places a
// new one; later joiners rebuild the same pickups and see the wearers.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/PlayerScenario.h"
#include "content/maps/MapJetpacks.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "player/jetpack/JettpackVisual.h"
#include "player/jetpack/zt_JetpackPickup.h"
#include "player/jetpack/zt_JetpackPickupPoint.h"
#include "player/jetpack/zt_JetpackPickupPointsManager.h"

using namespace Vantor;
using content::maps::MapJetpackPoint;
using engine::HumanBodyBones;
using engine::Vector3;
using playertest::PlayerScenario;

namespace {

zt_JetpackPickupPointsManager* Manager() { return engine::FindObjectOfType<zt_JetpackPickupPointsManager>(); }

// The points standing a pickup, by group and index, as this client sees them.
std::set<std::pair<int, int>> Standing() {
    std::set<std::pair<int, int>> out;
    for (auto* pickup : engine::FindObjectsOfType<zt_JetpackPickup>())
        if (!pickup->gameObject()->isDestroying())
            out.insert({static_cast<int>(pickup->_team), pickup->_randomJetPack});
    return out;
}

// The nicknames of the players this client shows with a jetpack.
std::set<std::string> Wearers() {
    std::set<std::string> out;
    for (auto* player : PlayerScenario::Players()) {
        auto* visual = player->GetComponentInChildren<JettpackVisual>(true);
        auto* view = player->View();
        if (visual && visual->IsJetpackAlreadyEquipped() && view && view->owner())
            out.insert(view->owner()->nickName());
    }
    return out;
}

std::vector<MapJetpackPoint> Points(int team1, int team2, int all) {
    std::vector<MapJetpackPoint> points;
    auto add = [&](Team team, int n, float z) {
        for (int i = 0; i < n; ++i) points.push_back({team, Vector3{-20.0f + 10.0f * static_cast<float>(i), 0, z}, {}});
    };
    // Away from where the players stand (the origin).
    add(Team::Team1, team1, -20);
    add(Team::Team2, team2, 20);
    add(Team::All, all, 30);
    return points;
}

}  // namespace

class JetpackScenario : public PlayerScenario {
protected:
    // The manager on every client present (the master last, so the others
    // hear its first placements), then `late` more clients that join later.
    void StartJetpacks(const std::vector<Team>& teams, GameMode mode, const std::vector<MapJetpackPoint>& points,
                       int totalAll = 2, int late = 0) {
        points_ = points;
        totalAll_ = totalAll;
        const engine::net::NetHashtable room{{"rGm", std::string(GameModeName(mode))}};
        ASSERT_NO_FATAL_FAILURE(StartMatch(teams, room, {}, late));
        for (int i = present_ - 1; i >= 0; --i) AddManager(i);
        Steps(10);
    }
    void AddManager(int i) {
        Do(i, [this] {
            content::maps::RegisterJetpackTemplates();
            content::maps::BuildJetpackPoints(points_);
            Manager()->totalJetpackPerTeamAll = totalAll_;
        });
    }
    // As a scene loaded before the room's buffered calls arrive: the match
    // objects and the manager exist when the client joins.
    void JoinLateWithManager(int i) {
        Do(i, [] { AddMatchObjects(); });
        AddManager(i);
        ASSERT_NO_FATAL_FAILURE(EnterRoom(i));
        Spawn(i, teams_[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int k = 0; k < present_; ++k)
                if (Get<int>(k, [] { return static_cast<int>(Players().size()); }) != present_) return false;
            return true;
        }));
    }
    std::set<std::pair<int, int>> StandingOn(int i) {
        return Get<std::set<std::pair<int, int>>>(i, [] { return Standing(); });
    }
    std::set<std::string> WearersOn(int i) {
        return Get<std::set<std::string>>(i, [] { return Wearers(); });
    }
    // Every present client shows the same pickups; returns them.
    std::set<std::pair<int, int>> AgreedPickups() {
        const auto first = StandingOn(0);
        for (int i = 1; i < present_; ++i) EXPECT_EQ(StandingOn(i), first) << "client " << i;
        return first;
    }
    // The owner of `nick` puts its player on the pickup standing at that point.
    void WalkInto(const std::string& nick, int client, std::pair<int, int> point) {
        Do(client, [&] {
            for (auto* pickup : engine::FindObjectsOfType<zt_JetpackPickup>())
                if (static_cast<int>(pickup->_team) == point.first && pickup->_randomJetPack == point.second)
                    PlayerOf(nick)->transform()->SetPosition(pickup->transform()->position());
        });
    }

    std::vector<MapJetpackPoint> points_;
    int totalAll_ = 2;
};

TEST_F(JetpackScenario, OneTeamModesPlaceTheirPickupsOnlyOnTheAllList) {
    StartJetpacks({Team::All, Team::All, Team::All}, GameMode::FFA, Points(3, 3, 4));
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(2).size() == 2; }));
    Steps(5);
    const auto standing = AgreedPickups();
    ASSERT_EQ(standing.size(), 2u);
    for (const auto& [group, index] : standing) EXPECT_EQ(group, static_cast<int>(Team::All)) << index;
    EXPECT_EQ(Get<int>(1, [] { return static_cast<int>(engine::FindObjectsOfType<zt_JetpackPickup>().size()); }), 2);
}

TEST_F(JetpackScenario, TeamModesPlaceOnePerTeamListAndAFullGroupStopsTheDraw) {
    // One free point for a total of two: one pickup, and the draw ends.
    StartJetpacks({Team::Team1, Team::Team2}, GameMode::TDM, Points(1, 0, 5));
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(1).size() == 1; }));
    Steps(5);
    EXPECT_EQ(AgreedPickups(), (std::set<std::pair<int, int>>{{static_cast<int>(Team::Team1), 0}}));

    // In a one-team mode the All group with one point and a total of two.
    Do(0, [] {
        auto* m = Manager();
        m->jetpackPickupPointsTeamOne.clear();
        EXPECT_EQ(m->GetFreePoint(Team::Team2), -1) << "a group without points has no free point";
        EXPECT_EQ(m->GetFreePoint(Team::None), -1);
    });
}

TEST_F(JetpackScenario, AWalkTakesAPickupOnceAndAWearerWalksThroughTheNext) {
    StartJetpacks({Team::All, Team::All, Team::All}, GameMode::FFA, Points(0, 0, 3));
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(1).size() == 2; }));
    const auto standing = AgreedPickups();
    const auto first = *standing.begin();
    const auto second = *standing.rbegin();
    WalkInto("p1", 1, first);
    ASSERT_TRUE(harness->StepUntil([&] {
        for (int i = 0; i < present_; ++i)
            if (WearersOn(i) != std::set<std::string>{"p1"}) return false;
        return true;
    }));
    EXPECT_EQ(AgreedPickups(), (std::set<std::pair<int, int>>{second}));
    EXPECT_TRUE(Get<bool>(1, [] { return Manager()->jetpackPickupPointsTeamAll.size() == 3; }));

    // Wearing one: the next pickup stays where it is.
    WalkInto("p1", 1, second);
    Steps(30);
    EXPECT_EQ(AgreedPickups(), (std::set<std::pair<int, int>>{second}));
    for (int i = 0; i < present_; ++i) EXPECT_EQ(WearersOn(i), std::set<std::string>{"p1"}) << i;
}

TEST_F(JetpackScenario, TwoPlayersOnOnePickupInTheSameFrameMakeOneWearer) {
    StartJetpacks({Team::All, Team::All, Team::All}, GameMode::FFA, Points(0, 0, 1), 1);
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(2).size() == 1; }));
    const auto point = *AgreedPickups().begin();
    WalkInto("p0", 0, point);
    WalkInto("p2", 2, point);
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(0).empty() && StandingOn(1).empty() && StandingOn(2).empty(); }));
    Steps(60);  // the wearer's announcement arrives and shows after 0.5 s
    const auto wearers = WearersOn(0);
    ASSERT_EQ(wearers.size(), 1u);
    for (int i = 1; i < present_; ++i) EXPECT_EQ(WearersOn(i), wearers) << i;
    // The point is free again and nothing else was placed.
    EXPECT_TRUE(Get<bool>(1, [] { return !Manager()->jetpackPickupPointsTeamAll.front().get()->isUsed; }));
    EXPECT_TRUE(AgreedPickups().empty());
}

TEST_F(JetpackScenario, AWearersDeathPlacesOneNewPickupAndALateJoinerSeesTheSame) {
    StartJetpacks({Team::All, Team::All, Team::All, Team::All}, GameMode::FFA, Points(0, 0, 3), 2, 1);
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(1).size() == 2; }));
    WalkInto("p1", 1, *AgreedPickups().begin());
    ASSERT_TRUE(harness->StepUntil([&] { return WearersOn(0) == std::set<std::string>{"p1"}; }));
    const auto standing = AgreedPickups();
    ASSERT_EQ(standing.size(), 1u);

    // A placement on a point that holds a pickup is ignored everywhere, and
    // a malformed one is dropped.
    Do(1, [&] {
        auto* view = Manager()->networkView();
        view->RPC("SpawnJetpack", engine::net::RpcTarget::AllBufferedViaServer,
                  static_cast<std::int32_t>(standing.begin()->second), static_cast<std::int32_t>(Team::All));
        view->RPC("SpawnJetpack", engine::net::RpcTarget::AllBufferedViaServer, std::string("bad"), 3.5f);
        view->RPC("SpawnJetpack", engine::net::RpcTarget::AllBufferedViaServer, std::int32_t{7},
                  static_cast<std::int32_t>(Team::All));
    });
    Steps(10);
    EXPECT_EQ(AgreedPickups(), standing);

    // The wearer dies: one new pickup at a free point of its pickup's group.
    Hit(0, "p1", HumanBodyBones::Spine, 300, 5);  // within a sniper's hit
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(2).size() == 2; }));
    Steps(10);
    const auto after = AgreedPickups();
    EXPECT_EQ(after.size(), 2u);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), standing.begin(), standing.end()));

    // The late joiner replays the room's placements and removals.
    ASSERT_NO_FATAL_FAILURE(JoinLateWithManager(3));
    Steps(60);
    EXPECT_EQ(StandingOn(3), after);
    EXPECT_TRUE(WearersOn(3).empty()) << "the dead wearer's jetpack went with its body";
}

TEST_F(JetpackScenario, ALateJoinerSeesTheWearerAndAnUnknownViewShowsNothing) {
    StartJetpacks({Team::All, Team::All, Team::All, Team::All}, GameMode::FFA, Points(0, 0, 2), 2, 1);
    ASSERT_TRUE(harness->StepUntil([&] { return StandingOn(1).size() == 2; }));
    WalkInto("p2", 2, *AgreedPickups().begin());
    ASSERT_TRUE(harness->StepUntil([&] { return WearersOn(1) == std::set<std::string>{"p2"}; }));
    ASSERT_NO_FATAL_FAILURE(JoinLateWithManager(3));
    ASSERT_TRUE(harness->StepUntil([&] { return WearersOn(3) == std::set<std::string>{"p2"}; }));
    EXPECT_EQ(StandingOn(3), StandingOn(0));

    Do(0, [] { Manager()->OnPickUpJetpackNetwork(987654); });
    Steps(45);
    EXPECT_EQ(WearersOn(0), std::set<std::string>{"p2"});
}
