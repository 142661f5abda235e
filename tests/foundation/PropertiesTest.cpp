// Room and player properties through the in-process room service: the game
// mode look-up, the room-info record, counters posted by several clients.

#include "support/FacadeScenario.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_PropertyRules.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/prefs/PropertiesKeys.h"

using namespace foundationtest;
using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {
// Checks that room and player properties written on one client are read the same way on the
// others. Work runs on a client through Do, changes travel during Steps, and a second Do or Get
// reads them, so a read placed before the steps may still see the old value. The tests cover a
// game mode that is cached after the first read, a room record that is turned into properties and
// back, and counters and team scores that several clients raise at once.
class Props : public FacadeScenario {};

// Fills in the fields that travel as room properties. The room's name and player limit are left
// out because they come from the room itself, as the separate arguments of Decode show.
VantorRoomInfo FullInfo() {
    VantorRoomInfo info;
    info.mapName = "Harbour";
    info.sceneName = "harbour_day";
    info.password = "pw";
    info.gameMode = GameMode::CTF;
    info.goal = 150;
    info.time = 600;
    info.maxPing = 250;
    info.friendlyFire = true;
    info.withBots = true;
    info.withSpectator = true;
    info.withVehicles = true;
    info.cameraViewType = "Third Person Perspective";
    info.autoTeamSelection = true;
    info.roundStyle = RoundStyle::RoundsOneMatch;
    return info;
}

// Lives across several Do calls on the same client, so the cached mode can be checked after the
// room has changed.
thread_local engine::Ref<kx_NetworkHelper> first;

// Network() is the network of the client whose thread runs this, so call it inside Do and only in
// a room.
void SetRoom(const NetHashtable& props) { engine::net::Network().CurrentRoom()->SetCustomProperties(props); }
}  // namespace

TEST_F(Props, GameModeIsReadOnceInARoomAndKept) {
    Start(1);
    Do(0, [] {
        first = engine::GameObject::Create("a")->AddComponent<kx_NetworkHelper>();
        EXPECT_EQ(first->GetGameMode(), GameMode::FFA);  // outside a room: FFA, nothing cached
        EXPECT_FALSE(first->GameModeDownloaded);
    });
    // The mode travels under "rGm" as its name in text, and it is there from the moment the
    // clients join.
    AllInRoom(NetHashtable{{"rGm", NetValue("TDM")}});
    Do(0, [] {
        EXPECT_EQ(first->GetGameMode(), GameMode::TDM);
        EXPECT_TRUE(first->GameModeDownloaded);
        EXPECT_FALSE(first->isOneTeamMode());
        SetRoom(NetHashtable{{"rGm", NetValue("GR")}});
    });
    Steps();
    Do(0, [] {
        EXPECT_EQ(first->GetGameMode(), GameMode::TDM);  // kept
        // Reads the room again instead of the cached mode, so the two calls may now differ on the
        // same helper.
        EXPECT_EQ(first->GetGameModeUpdated(), GameMode::GR);
        EXPECT_TRUE(first->isOneTeamModeUpdate());
        SetRoom(NetHashtable{{"rGm", NetValue("XYZ")}});
    });
    Steps();
    Do(0, [] {
        // The first helper would go on answering TDM, so a new one is needed to read the unknown
        // name. It falls back to FFA and does not mark the mode as downloaded, which leaves a
        // later read free to try again.
        auto* fresh = engine::GameObject::Create("b")->AddComponent<kx_NetworkHelper>();
        EXPECT_EQ(fresh->GetGameMode(), GameMode::FFA);
        EXPECT_FALSE(fresh->GameModeDownloaded);
        for (auto [mode, one] : {std::pair{GameMode::FFA, true}, {GameMode::GR, true}, {GameMode::TG, true},
                                 {GameMode::ZM, true}, {GameMode::TDM, false}, {GameMode::CTF, false},
                                 {GameMode::ELIM, false}})
            EXPECT_EQ(kx_NetworkHelper::IsOneTeam(mode), one) << static_cast<int>(mode);
        // Released on the client's thread, where the reference lives.
        first.reset();
    });
}

TEST_F(Props, RoomInfoDecodesAndEncodesEveryRoomKey) {
    Start(2);
    const VantorRoomInfo sent = FullInfo();
    const NetHashtable props = sent.ToRoomProperties();
    for (const char* key : {"rCsn", "rLn", "rPsw", "rGm", "rTr", "rG", "rMp", "rFf", "rWb", "rAt", "rSp", "rGpr", "rWv",
                            "cVm"})
        EXPECT_TRUE(props.Contains(key)) << key;
    // The mode is stored by name but the round style as a number, 2 for RoundsOneMatch. The
    // fallbacks "" and -1 cannot be mistaken for the expected values.
    EXPECT_EQ(props.ValueOr<std::string>("rGm", ""), "CTF");
    EXPECT_EQ(props.ValueOr<std::int32_t>("rGpr", -1), 2);
    AllInRoom(props);
    Do(1, [&] {
        // Client 1 decodes what its own copy of the room received, so this covers the way through
        // the service as well as the record's code.
        const VantorRoomInfo got(engine::net::Network().CurrentRoom());
        EXPECT_EQ(got.roomName, "arena");
        EXPECT_EQ(got.mapName, sent.mapName);
        EXPECT_EQ(got.sceneName, sent.sceneName);
        EXPECT_EQ(got.password, sent.password);
        EXPECT_EQ(got.gameMode, sent.gameMode);
        EXPECT_EQ(got.goal, sent.goal);
        EXPECT_EQ(got.time, sent.time);
        EXPECT_EQ(got.maxPing, sent.maxPing);
        EXPECT_EQ(got.friendlyFire, sent.friendlyFire);
        EXPECT_EQ(got.withBots, sent.withBots);
        EXPECT_EQ(got.withSpectator, sent.withSpectator);
        EXPECT_EQ(got.withVehicles, sent.withVehicles);
        EXPECT_EQ(got.cameraViewType, sent.cameraViewType);
        EXPECT_EQ(got.autoTeamSelection, sent.autoTeamSelection);
        EXPECT_EQ(got.roundStyle, sent.roundStyle);
        // Encoding the decoded record again must give the same table, so a field lost on the way
        // in or out shows up here.
        EXPECT_EQ(got.ToRoomProperties(), props);
    });

    // Without "rSp": no spectators; a key of the wrong type is logged and keeps its default.
    NetHashtable partial = props;
    partial.Remove("rSp");
    // "rTr" carries the time, a number, so a text there cannot be used and time stays 0 in the
    // check below.
    partial.Set("rTr", NetValue("ten minutes"));
    // Decode is called on the test's own thread, outside the clients, so an engine is set up here
    // before the log is captured.
    engine::Engine local{engine::EngineOptions{1, "", false}};
    engine::LogCapture log;
    const VantorRoomInfo decoded = VantorRoomInfo::Decode("r", 8, partial);
    EXPECT_FALSE(decoded.withSpectator);
    EXPECT_EQ(decoded.time, 0);
    EXPECT_EQ(decoded.maxPlayers, 8);
    EXPECT_EQ(log.Count("rTr"), 1);
    // A missing key is normal and stays silent. Only the key of the wrong type is logged.
    EXPECT_EQ(log.Count("rSp"), 0);
}

TEST_F(Props, KillsPostedByTwoClientsAtOnceAreNotLost) {
    Start(2);
    AllInRoom();
    // Each client credits two kills and a score in one frame, before any report comes back.
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            auto me = engine::net::Network().LocalPlayer();
            // No report has come back when the second kill is posted, so adding to the last
            // reported value would count 1 twice. The expected totals are 1 + 1 = 2 kills and 50 +
            // 25 = 75 points.
            kx_Extensions::PostKill(me, 1);
            kx_Extensions::PostScore(me, 50);
            kx_Extensions::PostKill(me, 1);
            kx_Extensions::PostScore(me, 25);
            kx_Extensions::PostDeaths(me, 1);
        });
    Steps(20);
    for (int viewer = 0; viewer < 2; ++viewer)
        Do(viewer, [] {
            // Each client checks both players, so its own counters and the ones reported by the
            // other client are covered.
            for (const auto& p : engine::net::Network().PlayerList()) {
                EXPECT_EQ(kx_Extensions::GetKills(p), 2) << p->actorNumber();
                EXPECT_EQ(kx_Extensions::GetPlayerScore(p), 75);
                EXPECT_EQ(kx_Extensions::GetDeaths(p), 1);
            }
        });
    // Later kills add to the reported value.
    Do(0, [] { kx_Extensions::PostKill(engine::net::Network().LocalPlayer(), 1); });
    Steps(10);
    // Client 1 looks up client 0, the master, in its own room: the 2 kills from before plus 1 make
    // 3.
    EXPECT_EQ(Get<int>(1, [] {
                  return kx_Extensions::GetKills(engine::net::Network().CurrentRoom()->GetPlayer(
                      engine::net::Network().MasterClient()->actorNumber()));
              }),
              3);
}

TEST_F(Props, TeamScoresWrittenByTwoClientsAtOnceAddUp) {
    Start(2);
    AllInRoom();
    // Client 1 plays in Team1 and made the three kills its points stand for, as both clients saw.
    Do(1, [] { kx_Extensions::SetPlayerTeam(engine::net::Network().LocalPlayer(), Team::Team1); });
    Steps(5);
    // Actor numbers are the same on all clients, so this one can be handed to both.
    const int one = Get<int>(1, [] { return engine::net::Network().LocalPlayer()->actorNumber(); });
    for (int i = 0; i < 2; ++i)
        Do(i, [one] {
            // Both clients note the kills before any team score is written, because the scores are
            // meant to be backed by them.
            for (int kill = 0; kill < 3; ++kill) kx_PropertyRules::SawKill(one);
        });
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            auto room = engine::net::Network().CurrentRoom();
            // Despite its name the call adds to the score: each client gives 1 + 2 = 3, and the
            // two together 6.
            kx_Extensions::SetTeamScore(room, Team::Team1, 1);
            kx_Extensions::SetTeamScore(room, Team::Team1, 2);
            kx_Extensions::SetTeamScore(room, Team::All, 5);        // "rTs2": the master's (client 1 is not of that team)
            kx_Extensions::SetTeamScore(room, Team::Spectator, 9);  // nothing
            kx_Extensions::SetTeamScore(room, Team::None, 9);
        });
    // Waits until client 1 sees the full sum. The steps after it give a wrongly repeated addition
    // time to show.
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<int>(1, [] { return kx_Extensions::GetRoomScore(engine::net::Network().CurrentRoom(), Team::Team1); }) == 6;
    }));
    Steps(20);
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            auto room = engine::net::Network().CurrentRoom();
            EXPECT_EQ(kx_Extensions::GetRoomScore(room, Team::Team1), 6);
            // The points given to Team::All are read back as Team2. They are 5 and not 10, so just
            // one of the two clients' writes counted.
            EXPECT_EQ(kx_Extensions::GetRoomScore(room, Team::Team2), 5);
            EXPECT_EQ(kx_Extensions::GetRoomScore(room, Team::Spectator), 0);
        });
}

TEST_F(Props, TeamsRolesAndNicknames) {
    Start(2);
    AllInRoom();
    Do(1, [] {
        // The nickname carries rich-text tags, to show what happens to markup that a player puts
        // into a name.
        engine::net::Network().SetNickName("<color=red>Neo</color>");
        auto me = engine::net::Network().LocalPlayer();
        kx_Extensions::SetPlayerTeam(me, Team::Spectator);
        me->SetCustomProperties(NetHashtable{{"UserRole", NetValue("[ADMIN]")}});
    });
    Steps();
    Do(0, [] {
        auto other = engine::net::Network().PlayerListOthers().at(0);
        auto me = engine::net::Network().LocalPlayer();
        // Each "<" of the nickname is replaced by another character, so the name cannot open a
        // tag, while the bold tags round the role are kept. The literal is split before "color"
        // because the "c" would otherwise be read as part of the hex escape.
        EXPECT_EQ(kx_Extensions::NickNameAndRole(other), "<b>[ADMIN]</b> \xEF\xBC\x9C" "color=red>Neo\xEF\xBC\x9C/color>");
        EXPECT_EQ(kx_Extensions::NickNameAndRole(me), "p0");
        EXPECT_EQ(kx_Extensions::GetPlayerTeam(other), Team::Spectator);
        // The same player gives Spectator through one call and All through the other, so the two
        // are not interchangeable.
        EXPECT_EQ(kx_NetworkHelper::GetTeamEnum(other), Team::All);
        // A player who was never given a team reads as None.
        EXPECT_EQ(kx_Extensions::GetPlayerTeam(me), Team::None);
        EXPECT_FALSE(kx_Extensions::isTeamMate(other));
    });
}
