// The kill feed across three clients: kills, messages and forged events.

#include <algorithm>
#include <climits>
#include <iterator>

#include "FeedScenario.h"
#include "match/hud/kx_UIReferences.h"
#include "match/hud/killfeed/kx_KillFeed.h"

namespace hudtest {
namespace {

using engine::net::NetHashtable;
using engine::net::NetValue;
using Vantor::kx_KillFeedBase;

// Three clients in one match check that what one of them sends appears properly in every feed.
// Events are produced by a real hit, by the feed's own send methods, or raw under this event code
// with a payload built by hand. They pass through the room to each client, which builds its own
// row, and the tests read the rows back through the helpers of FeedScenario. As delivery takes
// steps, a test waits for the expected row, or lets a fixed number of steps pass when it has to
// show that nothing came.
constexpr std::uint8_t kFeed = 106;

class KillFeedTest : public FeedScenario {
protected:
    // Read from the game data, so the colour tests hold for whatever highlight colour is
    // configured.
    engine::Color Highlight() {
        return Get<engine::Color>(0, [] { return engine::Color(Vantor::kx_GameData::Instance()->highLightColor); });
    }
    // Clients 0 and 2 share a team and client 1 is their opponent. The HUD is added only once the
    // match has started, and a failed start ends the setup.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom()));
        AddHud();
    }
    // A raw event 106 from client i, as any peer could send it.
    void Raise(int i, const NetValue& payload) {
        // The receiver group includes the sender, so its own feed has to handle the payload as
        // well.
        Do(i, [&] { Net().RaiseEvent(kFeed, payload, engine::net::RaiseEventOptions(engine::net::ReceiverGroup::All)); });
    }
    // A complete kill payload, where "mt" 0 marks the kill. Tests that need a bad one change or
    // remove a single field of it, so that this field alone is the reason for the result.
    static NetHashtable Kill(const std::string& killer, const std::string& killed, std::int32_t gun) {
        return NetHashtable{{"killer", killer}, {"killed", killed}, {"gunid", gun}, {"headshot", false},
                            {"team", std::int32_t{1}}, {"mt", std::int32_t{0}}};
    }
};

TEST_F(KillFeedTest, AKillReachesEveryFeedColouredForWhoReadsIt) {
    Hit(0, "p1", engine::HumanBodyBones::Head, 90, 5);  // a sniper's head shot: 450
    // Waits on client 2, which is neither the killer nor the victim; the steps after it give the
    // other clients time to show the row too.
    ASSERT_TRUE(harness->StepUntil([&] { return KillRow(2, "p0").shown; }));
    Steps(5);
    const std::string icon5 = Get<std::string>(0, [] { return Vantor::kx_GameData::Instance()->AllWeapons[5].GunFlatIcon; });
    const engine::Color red(1, 0, 0, 1), white = engine::Color::white();
    // A reader sees its own name highlighted. Otherwise the killer is white and the victim red,
    // whatever the team: client 1 as opponent and client 2 as teammate both see p0 in white.
    const struct {
        int client;
        engine::Color killer, killed;
    } readers[] = {{0, Highlight(), red}, {1, white, Highlight()}, {2, white, red}};
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.client);
        const RowView row = KillRow(reader.client, "p0");
        EXPECT_EQ(row.killed, "p1");
        EXPECT_TRUE(row.iconShown);
        EXPECT_EQ(row.icon, icon5);
        EXPECT_TRUE(row.headshot);
        EXPECT_EQ(row.killerColor, reader.killer);
        EXPECT_EQ(row.killedColor, reader.killed);
    }

    // A self-kill: both names are the reader's own on client 2 only.
    Do(2, [] {
        kx_KillFeedBase::FeedData self;
        // The same name on both sides makes client 2 match twice, so both labels take the
        // highlight there, while client 0 sees white and red.
        self.LeftText = self.RightText = "p2";
        self.AddData("gunid", std::int32_t{0});
        self.AddData("headshot", false);
        kx_KillFeedBase::Instance()->SendKillMessageEvent(self);
    });
    ASSERT_TRUE(harness->StepUntil([&] { return KillRow(0, "p2").shown && KillRow(2, "p2").shown; }));
    EXPECT_EQ(KillRow(2, "p2").killerColor, Highlight());
    EXPECT_EQ(KillRow(2, "p2").killedColor, Highlight());
    EXPECT_EQ(KillRow(0, "p2").killerColor, white);
    EXPECT_EQ(KillRow(0, "p2").killedColor, red);
}

TEST_F(KillFeedTest, KillIconsComeFromTheWeaponListOrTheCustomIconsAndNeverFromPastThem) {
    for (int i = 0; i < 3; ++i)
        Do(i, [] {
            // The icons are registered on every client in the same order, because each feed finds
            // the icon for a received number in its own list.
            kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
            for (const char* name : {"helicopter", "missile", "drone"}) {
                auto sprite = std::make_shared<engine::Sprite>();
                sprite->SetName(std::string(name) + " icon");
                feed->AddCustomIcon(name, sprite);
            }
            // Had the null sprite replaced the first entry, the "missile" case below would show no
            // icon.
            feed->AddCustomIcon("missile", nullptr);  // a second entry of a name is not added
        });
    EXPECT_EQ(Get<int>(1, [] { return static_cast<int>(kx_KillFeedBase::Instance()->customIcons.size()); }), 3);
    // The size of the list is the first index past its end.
    const int weapons = Get<int>(0, [] { return static_cast<int>(Vantor::kx_GameData::Instance()->AllWeapons.size()); });
    // Numbers from 0 up index the weapon list. Negative ones count through the custom icons from
    // -1, so -3 is the third, "drone", and -4 is past the end. A message that names a custom icon
    // wins over the number, as with "missile" and -1, while an unlisted one leaves the number to
    // decide. INT_MIN is included because it has no positive counterpart in an int.
    const struct {
        std::int32_t gun;
        std::string message, icon;  // empty icon: none shown
    } cases[] = {
        {-1, "", "helicopter icon"},       {-3, "", "drone icon"},      {-1, "missile", "missile icon"},
        {-1, "unlisted", "helicopter icon"}, {-4, "", ""},              {1000000, "", ""},
        {weapons, "", ""},                 {INT_MIN, "", ""},           {0, "", "Assault Rifle Flat Icon"},
    };
    // In batches that fit the six rows.
    const int count = static_cast<int>(std::size(cases));
    // Nine cases run as four, four and one; the minimum keeps the last batch from reading past the
    // table.
    for (int first = 0; first < count; first += 4) {
        const int last = std::min(count, first + 4);
        for (int n = first; n < last; ++n) {
            // Each case has its own killer name, by which its row is found again among those still
            // shown from earlier batches.
            NetHashtable kill = Kill("killer" + std::to_string(n), "victim", cases[n].gun);
            // The field is left out, not sent empty, when a case has no message.
            if (!cases[n].message.empty()) kill.Set("message", cases[n].message);
            Raise(0, NetValue(kill));
        }
        Steps(10);
        for (int n = first; n < last; ++n) {
            const auto& c = cases[n];
            SCOPED_TRACE(testing::Message() << "gun " << c.gun << " message '" << c.message << "'");
            const RowView row = RowWith(1, "killer" + std::to_string(n));
            ASSERT_TRUE(row.shown);
            EXPECT_EQ(row.iconShown, !c.icon.empty());
            EXPECT_EQ(row.icon, c.icon);
            // The message appears as the weapon text whether or not it named an icon.
            EXPECT_EQ(row.weapon, c.message);
        }
    }
}

TEST_F(KillFeedTest, TheSeventhMessageTakesTheOldestOfTheSixRows) {
    for (int m = 1; m <= 7; ++m)
        Do(1, [m] { kx_KillFeedBase::Instance()->SendMessageEvent("m" + std::to_string(m), false); });
    // Waits for the last message on both clients that did not send it, before the rows of all
    // three are compared.
    ASSERT_TRUE(harness->StepUntil([&] { return RowWith(0, "m7").shown && RowWith(2, "m7").shown; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<RowView> rows = Rows(i);
        ASSERT_EQ(rows.size(), 6u);
        // Rows run from newest to oldest: the first holds m7 and the sixth m2, so m1 is the one
        // that gave way.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(rows[static_cast<std::size_t>(k)].killer, "m" + std::to_string(7 - k));
        // Hidden rows count here too, so the panel has reused a row and not added a seventh.
        EXPECT_EQ(Get<int>(i, [] { return FeedList()->KillfeedPanel->childCount(); }), 6);
    }
}

TEST_F(KillFeedTest, ALocalOnlyMessageShowsHereAndReachesNoOtherClient) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RowWith(i, "p2 joined the server").shown) << "every feed announces its player";
    // The second argument keeps the message on this client; the check after it runs without a step
    // in between.
    Do(0, [] { kx_KillFeedBase::Instance()->SendMessageEvent("only here", true); });
    EXPECT_TRUE(RowWith(0, "only here").shown) << "shown at once, without the network";
    // Enough steps for a message to arrive if it had been sent after all.
    Steps(20);
    EXPECT_FALSE(RowWith(1, "only here").shown);
    EXPECT_FALSE(RowWith(2, "only here").shown);

    // A player leaving is told by each remaining client to itself.
    Do(2, [] { Net().LeaveRoom(); });
    // Only the two clients still in the room are asked, since client 2 has left it.
    ASSERT_TRUE(harness->StepUntil([&] { return RowWith(0, "p2 left the match").shown && RowWith(1, "p2 left the match").shown; }));
}

TEST_F(KillFeedTest, WithTheKillFeedLayerOffNothingShows) {
    Do(2, [] {
        // All layers stay on except the kill feed's, whose bit is cleared. Only client 2 gets this
        // mask, so the other two show that the kill did arrive.
        Vantor::kx_UIReferences::Instance()->SetUIMask(
            static_cast<Vantor::RoomUILayers>(static_cast<int>(Vantor::kAllRoomUILayers) &
                                              ~static_cast<int>(Vantor::RoomUILayers::KillFeed)));
    });
    Hit(0, "p1", engine::HumanBodyBones::Head, 90, 5);  // a sniper's head shot: 450
    ASSERT_TRUE(harness->StepUntil([&] { return KillRow(0, "p0").shown; }));
    // More steps follow the arrival on client 0, so that a missing row on client 2 is not just a
    // late one.
    Steps(10);
    EXPECT_EQ(KillRow(1, "p0").killed, "p1");
    EXPECT_FALSE(KillRow(2, "p0").shown);
}

TEST_F(KillFeedTest, ForgedEventsShowEscapedOrAreDroppedAndFailNoClient) {
    // Markup in both names, together with a weapon number far past the list, which must leave the
    // row without an icon.
    Raise(2, NetValue(Kill("<color=red>boss</color>", "<b>v</b>", 1000000)));
    // A closed marker around a known key is replaced by its text, here "joined the server", while
    // the size tags around the first word stay visible as plain characters.
    Raise(2, NetValue(NetHashtable{{"message", std::string("<size=80>big</size> <localized>joinmatch</localized>")},
                                   {"mt", std::int32_t{2}}}));
    Raise(2, NetValue(NetHashtable{{"message", std::string("<localized>open")}, {"mt", std::int32_t{2}}}));
    // Team 99 matches no real team, yet the message is still shown, with its markup escaped.
    Raise(2, NetValue(NetHashtable{{"killer", std::string("<i>team</i>")},
                                   {"message", std::string("<color=#000>x</color>")},
                                   {"team", std::int32_t{99}},
                                   {"mt", std::int32_t{1}}}));
    Steps(10);
    // Only the opening bracket is replaced, which is enough to keep a tag from being read as one;
    // the closing bracket stays as sent.
    const std::string lt = "\xEF\xBC\x9C";  // what a '<' of a peer shows as
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RowView kill = RowWith(i, "boss");
        EXPECT_EQ(kill.killer, lt + "color=red>boss" + lt + "/color>");
        EXPECT_EQ(kill.killed, lt + "b>v" + lt + "/b>");
        EXPECT_FALSE(kill.iconShown);
        EXPECT_EQ(RowWith(i, "big").killer, lt + "size=80>big" + lt + "/size> joined the server");
        EXPECT_EQ(RowWith(i, "open").killer, lt + "localized>open") << "an unclosed marker is plain text";
        const RowView team = RowWith(i, "team");
        // Searches for the parts instead of comparing the whole text, so the test does not depend
        // on how the team line joins them.
        EXPECT_NE(team.killer.find(lt + "i>team" + lt + "/i>"), std::string::npos) << team.killer;
        EXPECT_NE(team.killer.find(lt + "color=#000>x"), std::string::npos) << team.killer;
    }

    // Both the number of rows and the newest text are kept. In a full feed of six a wrongly
    // accepted event would replace a row without changing the count.
    const std::size_t before = Rows(1).size();
    const std::string newest = Rows(1).front().killer;
    // Each of these differs from a valid kill in one field, which has the wrong type or, for the
    // team, is missing.
    NetHashtable badKiller = Kill("a", "b", 1);
    badKiller.Set("killer", std::int32_t{5});
    NetHashtable badGun = Kill("a", "b", 1);
    badGun.Set("gunid", std::string("5"));
    NetHashtable badHead = Kill("a", "b", 1);
    badHead.Set("headshot", std::int32_t{1});
    NetHashtable badMessage = Kill("a", "b", 1);
    badMessage.Set("message", std::int32_t{3});
    NetHashtable missingTeam = Kill("a", "b", 1);
    missingTeam.Remove("team");
    // After the bad kills come a type sent as text, a team sent as text, a message that is a
    // number, an unknown type 9, a payload without a type and one that is not a table at all.
    const NetValue forged[] = {
        NetValue(badKiller), NetValue(badGun), NetValue(badHead), NetValue(badMessage), NetValue(missingTeam),
        NetValue(NetHashtable{{"mt", std::string("0")}}),
        NetValue(NetHashtable{{"killer", std::string("x")}, {"message", std::string("y")}, {"team", std::string("1")},
                              {"mt", std::int32_t{1}}}),
        NetValue(NetHashtable{{"message", std::int32_t{7}}, {"mt", std::int32_t{2}}}),
        NetValue(NetHashtable{{"message", std::string("z")}, {"mt", std::int32_t{9}}}),
        NetValue(NetHashtable{{"message", std::string("no type")}}),
        NetValue(std::int32_t{106}),
    };
    for (const NetValue& payload : forged) Raise(2, payload);
    Steps(10);
    EXPECT_EQ(Rows(1).size(), before);
    EXPECT_EQ(Rows(1).front().killer, newest);

    // An ordinary message sent afterwards must still reach all three feeds, which shows that the
    // dropped events did not stop the handling of later ones.
    Do(0, [] { kx_KillFeedBase::Instance()->SendMessageEvent("still working", false); });
    ASSERT_TRUE(harness->StepUntil([&] {
        return RowWith(0, "still working").shown && RowWith(1, "still working").shown && RowWith(2, "still working").shown;
    }));
}

}  // namespace
}  // namespace hudtest
