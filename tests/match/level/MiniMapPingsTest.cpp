// The minimap and team pings on clients playing Depot: who receives pings,
// the per-player limit, zoom and full screen, the compass strip's heading,
// icon placement and which icons show.

#include <memory>

#include "LevelScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/hud/minimap/kx_MiniMapCompass.h"
#include "match/hud/minimap/kx_MiniMapUtils.h"
#include "match/hud/minimap/kx_SimplePing.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUIService.h"
#include "platform/input/InputSystem.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

using namespace Vantor;
using engine::Vector3;

namespace {

// Exercises pings, zoom, dragging, map icons and the compass strip on clients sharing one match.
// Each test spawns the players through Play, acts on a client inside Do, steps frames and then
// reads the state back. Pings on display and ping events received are counted separately, since a
// ping can appear on its sender without any event, and an enemy must not merely hide a ping but
// not receive it at all.
class MiniMapPings : public leveltest::LevelScenario {
protected:
    // The callers use the result without a null check, so it needs a client whose scene already
    // holds the ping component.
    static kx_SimplePing* Pings() { return engine::FindObjectOfType<kx_SimplePing>(); }
    int PingCount(int i) { return Get<int>(i, [] { return static_cast<int>(Pings()->pings.size()); }); }
    // Counts the 151 events client i receives.
    std::shared_ptr<int> Listen(int i) {
        // Shared, because the callback stays registered after this method returns and the test
        // reads the same counter. Call it before the pings it should count.
        auto count = std::make_shared<int>(0);
        Do(i, [count] {
            kx_RoomNetwork::AddNetworkCallback(kx_SimplePing::NETWORK_EVENT_CODE, nullptr,
                                               [count](const engine::net::NetHashtable&, std::int32_t) { ++*count; });
        });
        return count;
    }
    void PingFrom(int i) {
        Do(i, [] {
            // With the last argument false the ping goes out to the team; the calls further down
            // pass true and find it in the local list at once.
            Pings()->SendPing({3, 0, 3}, kx_Vantor::LocalPlayer::ViewID(), kx_Vantor::LocalPlayer::Team, true, false);
        });
        Steps(10);
    }
    static kx_MiniMap* Map() { return kx_MiniMap::Instance(); }
    // The minimap item of the player with that nickname, on this client.
    static kx_MiniMapItem* ItemOf(const std::string& nick) {
        for (auto* hub : engine::FindObjectsOfType<kx_PlayerReferences>()) {
            // A hub without a view or an owner is passed over, so an unknown nickname ends in
            // null.
            auto* view = hub->GetComponent<engine::net::NetworkView>();
            if (view && view->owner() && view->owner()->nickName() == nick)
                return hub->GetComponentInChildren<kx_MiniMapItem>(true);
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(MiniMapPings, TeamPingsReachTheTeamOnlyAndAPlayerKeepsThree) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2, Team::Team1}));
    auto enemy = Listen(1);
    auto mate = Listen(2);
    PingFrom(0);
    EXPECT_EQ(PingCount(0), 1) << "the sender's own ping comes back";
    EXPECT_EQ(PingCount(2), 1);
    EXPECT_EQ(*mate, 1);
    EXPECT_EQ(PingCount(1), 0);
    EXPECT_EQ(*enemy, 0) << "an enemy's client never receives the point";
    // Drawn in the GUI pass, tinted, while it lasts.
    auto drawn = [&](int i) {
        return Get<int>(i, [] {
            int n = 0;
            const auto& list = engine::Engine::Current().GetService<engine::GUIService>().drawList();
            // Both the texture and the exact tint must match, so other textures drawn in the same
            // pass are not counted.
            for (const auto* command : list.OfKind(engine::GUIDrawCommand::Kind::Texture))
                n += command->texture.get() == static_cast<engine::Texture*>(Pings()->pingIcon.get()) &&
                     command->color == (engine::Color{1, 1, 1, 0.7f});
            return n;
        });
    };
    EXPECT_EQ(drawn(2), 1);
    EXPECT_EQ(drawn(1), 0);
    // Must stay longer than iconTime, or the ping would still be listed.
    Seconds(10.2f);
    EXPECT_EQ(PingCount(2), 0) << "gone after iconTime";
    EXPECT_EQ(drawn(2), 0);

    // A fourth ping of one player removes only that player's oldest.
    Do(2, [] {
        kx_SimplePing* p = Pings();
        p->pings.clear();
        // A ping of another actor goes in first, so dropping the oldest of the whole list instead
        // of the sender's oldest would show.
        p->SendPing({0, 0, 9}, 77, Team::Team1, true, true);
        for (int n = 1; n <= 3; ++n) p->SendPing({static_cast<float>(n), 0, 0}, 55, Team::Team1, true, true);
        // Actor 55 holds x = 1, 2 and 3; adding 4 drops 1. The list is then 77's ping followed by
        // 2, 3 and 4, four entries in all. The false argument gives this one the enemy colour
        // checked below.
        p->SendPing({4, 0, 0}, 55, Team::Team1, false, true);
        // Fatal, because the lines below index up to 3.
        ASSERT_EQ(p->pings.size(), 4u);
        EXPECT_EQ(p->pings[0].ActorNumber, 77);
        EXPECT_FLOAT_EQ(p->pings[1].Position.x, 2) << "55's first ping is gone";
        EXPECT_FLOAT_EQ(p->pings[3].Position.x, 4);
        EXPECT_EQ(p->pings[3].Color, (engine::Color{1, 0, 0, 0.7f})) << "enemy colour at the pings' opacity";
        // Another team's ping is not shown.
        p->SendPing({5, 0, 0}, 66, Team::Team2, true, true);
        EXPECT_EQ(p->pings.size(), 4u);
    });

    // Malformed pings are logged and dropped.
    Do(0, [] {
        engine::net::NetHashtable bad;
        bad.Set(static_cast<std::uint8_t>(0), engine::net::NetValue("here"));
        // Sent directly instead of through SendPing, so it is not limited to the sender's team,
        // and client 1 in Team2 gets it and logs it.
        kx_RoomNetwork::Instance()->SendDataOverNetwork(kx_SimplePing::NETWORK_EVENT_CODE, bad);
    });
    Steps(10);
    EXPECT_EQ(Count(1, "Ignored a ping"), 1);
    ExpectNoExceptions();
}

TEST_F(MiniMapPings, FreeForAllPingsStayOnThePingingMachine) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::All, Team::All}, "FFA"));
    auto other = Listen(1);
    // Listening on the sender too shows that its one ping was added locally and did not come back
    // as an event.
    auto own = Listen(0);
    PingFrom(0);
    EXPECT_EQ(PingCount(0), 1);
    EXPECT_EQ(*own, 0) << "no event at all";
    EXPECT_EQ(*other, 0);
    EXPECT_EQ(PingCount(1), 0);
}

TEST_F(MiniMapPings, ZoomStaysWithinItsLimitsAndFullScreenTakesTheFarthest) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
    // One frame with the key down and one with it up, so that each call in a row counts as a new
    // press.
    auto press = [&](engine::KeyCode key) {
        Do(0, [key] { engine::Engine::Current().GetService<engine::InputSystem>().PressKey(key); });
        harness->StepFrames(1);
        Do(0, [key] { engine::Engine::Current().GetService<engine::InputSystem>().ReleaseKey(key); });
        harness->StepFrames(1);
    };
    auto height = [&] { return Get<float>(0, [] { return Map()->DefaultHeight; }); };
    Do(0, [] {
        Map()->isMobile = false;
        EXPECT_TRUE(Map()->m_Target) << "the local spawn gave the map its target";
        EXPECT_FLOAT_EQ(Map()->DefaultHeight, 5) << "a local map starts at the nearest zoom";
        // Clears any stored height, so the HasKey check after the first press proves that a press
        // at the limit writes nothing.
        engine::PlayerPrefs::DeleteKey(kx_MiniMap::MMHeightKey);
    });
    press(Get<engine::KeyCode>(0, [] { return Map()->IncreaseHeightKey; }));
    EXPECT_FLOAT_EQ(height(), 5) << "at the limit: nothing";
    EXPECT_FALSE(Get<bool>(0, [] { return engine::PlayerPrefs::HasKey(kx_MiniMap::MMHeightKey); }));
    // More presses than the range needs, so the height must stop at exactly 80 instead of running
    // past it.
    for (int n = 0; n < 30; ++n) press(Get<engine::KeyCode>(0, [] { return Map()->DecreaseHeightKey; }));
    EXPECT_FLOAT_EQ(height(), 80);
    // The fallback of -1 cannot be mistaken for a stored height.
    EXPECT_FLOAT_EQ(Get<float>(0, [] { return engine::PlayerPrefs::GetFloat(kx_MiniMap::MMHeightKey, -1); }), 80);

    Do(0, [] {
        // Neither limit, so both toggles have a visible effect: 80 on entering full screen, then 5
        // on leaving it, not the 20 held before.
        Map()->DefaultHeight = 20;
        Map()->ToggleSize();
        EXPECT_TRUE(Map()->isFullScreen());
        EXPECT_FLOAT_EQ(Map()->DefaultHeight, 80);
        Map()->ToggleSize();
        EXPECT_FLOAT_EQ(Map()->DefaultHeight, 5);
    });
    // The map camera follows the zoom.
    Seconds(2);
    EXPECT_NEAR(Get<float>(0, [] { return kx_MiniMap::MiniMapCamera()->orthographicSize; }), 5, 0.1f);

    // Dragging only in full screen, within its limits; picking a point hands it over and leaves full screen.
    Do(0, [] {
        Map()->SetDragPosition({100, 100});
        EXPECT_EQ(Map()->DragOffset, Vector3::zero()) << "not in full screen";
        std::vector<Vector3> picked;
        // The callback holds a reference to a local vector, so it must be gone before this lambda
        // ends; the check of onPositionSelectect below confirms that it was released.
        Map()->OpenFullScreenAndWaitForIndication([&picked](const Vector3& at) { picked.push_back(at); });
        EXPECT_TRUE(Map()->isFullScreen());
        EXPECT_TRUE(Map()->message.get()->activeSelf());
        // Dragging moves the offset the opposite way: -4 gives +1.4, a factor of 0.35. At that
        // factor 10000 would give -3500, so the expected -1000 shows the limit at work.
        Map()->SetDragPosition({10000, -4});
        EXPECT_FLOAT_EQ(Map()->DragOffset.x, -1000);
        EXPECT_FLOAT_EQ(Map()->DragOffset.z, 1.4f);
        Map()->SetPointMark({7, 0, 9});
        EXPECT_EQ(picked, std::vector<Vector3>{Vector3(7, 0, 9)});
        EXPECT_FALSE(Map()->isFullScreen());
        EXPECT_FALSE(Map()->onPositionSelectect);
    });
    Seconds(2);
    EXPECT_EQ(Get<Vector3>(0, [] { return Map()->DragOffset; }), Vector3::zero()) << "back over the player";
    Do(0, [] { Map()->SetMapTexture(nullptr); });
    EXPECT_EQ(Count(0, "You only can set texture in Picture Mode"), 1) << "a live map takes no picture";
}

TEST_F(MiniMapPings, IconsArePlacedPinnedAndShownByTeam) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2, Team::Team1}));
    Do(0, [] {
        engine::ui::RectTransform* root = Map()->IconsParent.get();
        const engine::Vector2 size = root->sizeDelta();
        // The input runs from 0 to 1 across the view and the result is measured from the centre.
        // For a 200 by 200 parent, {0.5, 0.5} gives {0, 0} and {1, 0} gives {100, -100}.
        EXPECT_EQ(kx_MiniMapUtils::CalculateMiniMapPosition({0.5f, 0.5f, 0}, root), (engine::Vector2{0, 0}));
        EXPECT_EQ(kx_MiniMapUtils::CalculateMiniMapPosition({1, 0, 0}, root),
                  (engine::Vector2{size.x / 2, -size.y / 2}));

        // Team mates show, enemies hide until something reveals them.
        kx_MiniMapItem* mate = ItemOf("p2");
        kx_MiniMapItem* enemy = ItemOf("p1");
        // Fatal, since both pointers are used right below.
        ASSERT_TRUE(mate && enemy);
        EXPECT_TRUE(mate->isTeamMate);
        EXPECT_TRUE(mate->isVisible);
        EXPECT_TRUE(mate->cacheItem.get()->activeSelf());
        EXPECT_FALSE(enemy->isTeamMate);
        EXPECT_FALSE(enemy->isVisible);
        EXPECT_FALSE(enemy->cacheItem.get()->activeSelf());
        enemy->ShowItem();
        EXPECT_TRUE(enemy->cacheItem.get()->activeSelf());
        enemy->HideItem();
        EXPECT_FALSE(enemy->cacheItem.get()->activeSelf());

        // A point far off the map pins the icon to the border, the whole icon inside it.
        engine::GameObject* far = engine::GameObject::Create("Far Objective");
        // Placed relative to the player, so it is far off the map wherever the spawn put them.
        far->transform()->SetPosition(Local()->transform()->position() + Vector3{500, 0, 0});
        auto* item = far->AddComponent<kx_MiniMapItem>();
        item->Target = far->transform();
    });
    // The icon is placed over the following frames, so the checks need a second Do, which finds
    // the object again by name.
    Steps(12);
    Do(0, [] {
        engine::GameObject* far = engine::GameObject::Find("Far Objective");
        auto* item = far->GetComponent<kx_MiniMapItem>();
        const engine::Vector2 size = Map()->IconsParent.get()->sizeDelta();
        EXPECT_TRUE(item->isOffScreen);
        const float half = item->GraphicRect.get()->sizeDelta().x / 2;
        // Distance from the centre to the icon's outer edge, on whichever axis it is pinned. With
        // a width of 200, a border of 10 and an icon of 20, the centre may lie at most 80 out, so
        // that reach is 90.
        const float reach = std::max(std::fabs(item->position.x), std::fabs(item->position.y)) + half;
        EXPECT_LE(reach, size.x / 2 - item->BorderOffScreen + 0.01f) << "no part of the icon outside the frame";
        // The check above alone would also pass for an icon sitting in the middle; this one
        // requires it to touch the edge.
        EXPECT_NEAR(reach, size.x / 2 - item->BorderOffScreen, 2.0f) << "against the frame's edge";
        // Destroyed with its object, its icon goes too.
        engine::GameObject* icon = item->cacheItem.get();
        engine::DestroyImmediate(far);
        EXPECT_TRUE(icon->isDestroyPending()) << "no death icon: removed at once";
    });
}

TEST_F(MiniMapPings, TheCompassStripReadsTheHeadingBothWays) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
    Do(0, [] {
        auto* strip = Map()->GetComponent<kx_MiniMapCompass>();
        // Each case is a heading, then the expected Grade and Rotation. Grade is signed, so 181
        // reads -179 there and 181 in Rotation, while 180 reads 180 in both. 359.6 rounds up to a
        // full turn and wraps to 0; 725 is two turns and 5 degrees.
        const std::pair<float, std::pair<int, int>> cases[] = {
            {181, {-179, 181}}, {180, {180, 180}}, {0, {0, 0}}, {359.6f, {0, 0}}, {-90, {90, 90}}, {725, {5, 5}}};
        for (const auto& [heading, expected] : cases) {
            strip->SetHeading(heading);
            EXPECT_EQ(strip->Grade, expected.first) << heading;
            EXPECT_EQ(strip->Rotation, expected.second) << heading;
        }
    });
}
