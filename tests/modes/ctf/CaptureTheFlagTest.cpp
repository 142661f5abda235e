// Capture the flag on harness clients of one room playing Depot: pickups,
// drops, returns, recovers and captures seen alike by every client, the
// newcomer sync, forged messages, the goal and the tie at time-up.

#include "CtfScenario.h"
#include "modes/ctf/FlagMessages.h"
#include "modes/ctf/kx_CaptureOfFlagUI.h"
#include "platform/app/Display.h"
#include "platform/gui/GUIService.h"
#include "platform/render/Camera.h"

using namespace Vantor;
using namespace ctftest;
namespace FM = Vantor::FlagMessages;

namespace {

// Drives several clients of one room through capture the flag and compares what each of them
// holds: flag state, carrier view, position, scores, logs and drawn markers. Players are
// teleported onto flags or bases to trigger pickups, returns and captures, and killed to cause
// drops, after which the state is checked on the clients together. Other tests send raw flag
// messages to show that bad content or a wrong sender leaves the flags alone. The long scenario is
// one chain in which each step starts from the flags, scores and positions the previous one left,
// so its steps cannot be reordered.
class CaptureTheFlagTest : public CtfScenario {};

// Gives null when this client has no running mode, so `MarkerOf` can return an empty result
// instead of failing.
kx_FlagPoint* kx_FlagPoint_of(Team team) {
    kx_CaptureOfFlag* mode = kx_CaptureOfFlag::Instance();
    return mode ? mode->GetFlag(team) : nullptr;
}

// The bound is inclusive: a distance of exactly `within` still counts as near.
bool Near(const engine::Vector3& a, const engine::Vector3& b, float within) {
    return engine::Vector3::Distance(a, b) <= within;
}

TEST_F(CaptureTheFlagTest, WhoMayPickAFlagUp) {
    Play({Team::Team1, Team::Team2});
    Do(0, [] {
        auto* mode = kx_CaptureOfFlag::Instance();
        ASSERT_TRUE(mode && mode->isActive);
        EXPECT_EQ(mode->CapturesToWin, 2) << "the room goal";
        // A flag of Team1 of its own, and a player of each team with a carry point.
        engine::GameObject* object = engine::GameObject::Create("Test Flag");
        object->SetActive(false);
        auto* flag = object->AddComponent<kx_FlagPoint>();
        flag->flagTeam = Team::Team1;
        // Home is set by hand to where the object stands now, so moving it to x 4 further down is
        // enough to make the flag count as away.
        flag->originalPos = object->transform()->position();
        kx_PlayerSettings* players[2];
        for (int t = 0; t < 2; ++t) {
            engine::GameObject* body = engine::GameObject::Create("Body");
            body->SetActive(false);
            players[t] = body->AddComponent<kx_PlayerSettings>();
            players[t]->PlayerTeam = t == 0 ? Team::Team1 : Team::Team2;
            // The carry point has to exist before `SetFlagToCarrier`, since the flag is held at
            // the carrier's `FlagPosition`.
            players[t]->FlagPosition = engine::GameObject::Create("FlagPosition")->transform();
            players[t]->FlagPosition->SetPosition({9, 1, 0});
        }
        kx_PlayerSettings* own = players[0];
        kx_PlayerSettings* enemy = players[1];
        EXPECT_TRUE(flag->CanBePickedUpBy(enemy)) << "at home, by the enemy";
        EXPECT_FALSE(flag->CanBePickedUpBy(own)) << "at home, by its own team";
        object->transform()->SetPosition({4, 0, 0});
        EXPECT_FALSE(flag->IsHome());
        EXPECT_TRUE(flag->CanBePickedUpBy(enemy)) << "away without a carrier, by the enemy";
        EXPECT_TRUE(flag->CanBePickedUpBy(own)) << "away without a carrier, by its own team";
        // The flag is still away from home, which alone would let both teams take it, so the
        // refusals below come from its having a carrier.
        flag->SetFlagToCarrier(enemy, 7);
        EXPECT_FALSE(flag->CanBePickedUpBy(enemy)) << "carried";
        EXPECT_FALSE(flag->CanBePickedUpBy(own)) << "carried";
        // A carried flag is refused to everybody, so what this adds is that a null player is
        // answered with false and not dereferenced.
        EXPECT_FALSE(flag->CanBePickedUpBy(nullptr));
    });
}

// A (master) and B play Team1, C Team2; D joins late.
TEST_F(CaptureTheFlagTest, FlagsTravelAlikeOnEveryClient) {
    Play({Team::Team1, Team::Team1, Team::Team2}, 2, 1);
    // Recording starts before any point is scored, so the winner's name shown at the end is not
    // missed.
    RecordRoundFinish();
    const int a = 0, b = 1, c = 2;
    const int cView = ViewOf(c);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count(i, "Capture the Flag"), 1) << i;

    // C takes Team1's flag: everyone sees it on C, in the place of C's flag position.
    Teleport(c, kTeam1Base);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView));
    for (int i = 0; i < 3; ++i) {
        const FlagView v = Look(i, Team::Team1);
        EXPECT_EQ(v.parent, "CarrierPoint") << i;
        // The slot is read from the carrier's copy on the same client, because the flag hangs on
        // that copy. A missing or wrong carrier yields the zero vector, which does not match a
        // flag held near the base.
        const engine::Vector3 slot = Get<engine::Vector3>(i, [cView] {
            kx_PlayerSettings* carrier = Flag(Team::Team1)->carriyingPlayer.get();
            return carrier && carrier->View()->viewId() == cView ? carrier->FlagPosition->position() : engine::Vector3{};
        });
        EXPECT_TRUE(Near(v.position, slot, 1e-3f)) << i;
        EXPECT_EQ(FeedCount(i, "Obtained at the Team1 flag"), 1) << i;
    }

    // C dies: the flag lies where C was, on every client.
    const engine::Vector3 carried = Look(c, Team::Team1).position;
    Die(c);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::Dropped, 0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(Look(i, Team::Team1).position, carried, 1e-3f)) << i;

    // B sends it home and is paid for it; touching it at home again does nothing.
    const int bScore = ScoreOf(a, b);
    // The dropped flag stays at the height at which it was carried, so B is placed one unit lower
    // to have its body meet the flag.
    Teleport(b, Look(b, Team::Team1).position - engine::Vector3{0, 1.0f, 0});
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Look(i, Team::Team1).home) << i;
        EXPECT_EQ(ScoreOf(i, b), bScore + 100) << i;
    }
    // B leaves first so that the next teleport is a new arrival at the flag and not a continued
    // stay.
    Teleport(b, kAway);
    Teleport(b, kTeam1Base);
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome));
    EXPECT_EQ(ScoreOf(a, b), bScore + 100) << "a team mate at the flag's home changes nothing";
    // C is about to drop the flag at this base. If B stayed here it would send the flag home by
    // touch, and the timed return would go untested.
    Teleport(b, kAway);

    // An untouched drop goes home after ReturnTime; one picked up again in time stays carried.
    for (int i = 0; i < 3; ++i) Do(i, [] { Flag(Team::Team1)->ReturnTime = 3; });
    AwaitRespawn(c);
    // A respawned player has a new body with a new view id, so the id is read again after each
    // respawn. The old one would not match the carrier.
    const int cView2 = ViewOf(c);
    Teleport(c, kTeam1Base);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView2));
    Die(c);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::Dropped));
    Seconds(3.5f);
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Look(i, Team::Team1).home) << i;

    AwaitRespawn(c);
    const int cView3 = ViewOf(c);
    Teleport(c, kTeam1Base);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView3));
    // The drop place is noted before the death, because C has to come back to exactly this spot
    // after respawning.
    const engine::Vector3 dropAt = Look(c, Team::Team1).position;
    Die(c);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::Dropped));
    AwaitRespawn(c);
    const int cView4 = ViewOf(c);
    Teleport(c, dropAt - engine::Vector3{0, 1.0f, 0});
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView4));
    // Counted from the new pickup, 3.5 s is longer than the whole countdown of the earlier drop,
    // so that countdown has certainly run out by the check.
    Seconds(3.5f);
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView4))
        << "the return of the earlier drop does not take the flag from its new carrier";

    // A holds Team2's flag: C cannot capture while its own flag is away.
    Teleport(a, kTeam2Base);
    // From here both flags are carried at once, Team2's by A and Team1's by C, which is the
    // situation that must block a capture.
    const int aView = ViewOf(a);
    ASSERT_TRUE(StateEverywhere(Team::Team2, FlagState::PickUp, aView));
    Teleport(a, kAway + engine::Vector3{4, 0, 4});
    // One unit from the base is well within the capture distance of 3, so the absent Team2 flag is
    // the only thing that holds the point back.
    Teleport(c, kTeam2Base + engine::Vector3{1.0f, 0, 0}, 20);
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView4));
    EXPECT_EQ(RoomScore(a, Team::Team2), 0);
    Teleport(c, kAway - engine::Vector3{6, 0, 0});

    // Forged messages from B change nothing anywhere.
    const std::int32_t bActor = Get<std::int32_t>(b, [] { return Net().LocalPlayer()->actorNumber(); });
    const int bView = ViewOf(b);
    // These messages are well formed and carry B's true actor number and view id. They must be
    // refused because B holds neither flag and has no say over them, not because of a broken
    // field.
    Forge(b, FM::ReturnMessage(Team::Team2));
    Forge(b, FM::SyncMessage(FlagState::InHome, FlagState::InHome, std::nullopt, std::nullopt));
    Forge(b, FM::StateChangeMessage(Team::Team2, FlagState::InHome, bActor, bView));
    Forge(b, FM::StateChangeMessage(Team::Team1, FlagState::Captured, bActor, bView));
    EXPECT_TRUE(StateEverywhere(Team::Team2, FlagState::PickUp, aView));
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, cView4));
    // One refusal is expected for each of the four messages. The count is a lower bound, so
    // further log lines of the same kind do not fail the test.
    EXPECT_GE(Count(a, "Flag message from player " + std::to_string(bActor) + " ignored"), 4);

    // A dies; C sends its own flag home, then carries Team1's within 3 of it and captures.
    Die(a);
    ASSERT_TRUE(StateEverywhere(Team::Team2, FlagState::Dropped));
    const int cScore = ScoreOf(a, c);
    // C still carries Team1's flag while it touches its own. That pays the 100 for a return but
    // gives no team point, because C is far from its base.
    Teleport(c, Look(c, Team::Team2).position - engine::Vector3{0, 1.0f, 0}, 20);
    EXPECT_TRUE(StateEverywhere(Team::Team2, FlagState::InHome));
    EXPECT_EQ(ScoreOf(a, c), cScore + 100);
    EXPECT_EQ(RoomScore(a, Team::Team2), 0);
    // Two units from the base is inside the limit of 3 and Team2's flag is home again, so both
    // conditions for a capture now hold.
    Teleport(c, kTeam2Base + engine::Vector3{2.0f, 0, 0}, 20);
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome, 0));
    for (int i = 0; i < harness->size(); ++i) {
        EXPECT_EQ(RoomScore(i, Team::Team2), 1) << i;
        // C's gain since `cScore` is 600: 100 for sending its own flag home and 500 for the
        // capture.
        EXPECT_EQ(ScoreOf(i, c), cScore + 100 + 500) << i;
        EXPECT_EQ(FeedCount(i, "Has captured the Flag"), 1) << i;
        EXPECT_TRUE(Look(i, Team::Team1).home) << i;
    }
    // C keeps standing within capture range for this second, so a capture that fired again on
    // later frames would show up as a second point.
    Seconds(1);
    EXPECT_EQ(RoomScore(a, Team::Team2), 1) << "one capture, one point";

    // Any call for a point is one point; the second reaches the goal 2 and ends the round everywhere.
    Do(a, [] { kx_CaptureOfFlag::Instance()->OnLocalPoint(3, Team::Team2); });
    harness->StepFrames(10);
    for (int i = 0; i < harness->size(); ++i) {
        EXPECT_EQ(RoomScore(i, Team::Team2), 2) << i;
        // Exactly one finish per client, with the mode's own rule as the reason and not the clock.
        EXPECT_EQ(Count(i, "Round Finish (GameModeLogic)"), 1) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(i), std::vector<std::string>{"Team2"}) << i;
    EXPECT_EQ(Get<std::string>(a, [] {
                  auto* ui = GameModes::CaptureOfFlag::kx_CaptureOfFlagUI::Instance();
                  return ui->Team1ScoreText->text() + ":" + ui->Team2ScoreText->text();
              }),
              "0:2");
    for (int i = 0; i < harness->size(); ++i) EXPECT_EQ(Count(i, "Exception in"), 0) << i;
}

// Client 0 sends each message and client 1 is watched, so the checks are made on the receiving
// side. The sender is the room's master, which leaves the content as the ground for refusal.
TEST_F(CaptureTheFlagTest, BadMessagesAreLoggedAndChangeNothing) {
    Play({Team::Team1, Team::Team2});
    using engine::net::NetValue;
    const std::int32_t me = Get<std::int32_t>(0, [] { return Net().LocalPlayer()->actorNumber(); });
    // Each row is wrong in one place, so the expected text names the field that was caught. The
    // types are strict: a `cmd` of 0 sent as a byte is refused although its value would fit. A
    // null `log` means that no particular line is demanded.
    const struct {
        engine::net::NetHashtable data;
        const char* log;
    } cases[] = {
        {{}, "'cmd' is missing"},
        {{{"cmd", NetValue(std::uint8_t{0})}}, "'cmd' is not a 32-bit integer"},
        {FM::ReturnMessage(Team::None), "is neither Team1 nor Team2"},
        {FM::ReturnMessage(Team::Spectator), "is neither Team1 nor Team2"},
        {{{"cmd", NetValue(std::int32_t{0})}, {"state", NetValue(std::int32_t{7})}, {"team", NetValue(std::int32_t{1})}},
         "'state' 7 is no flag state"},
        {{{"cmd", NetValue(std::int32_t{0})}, {"state", NetValue(std::int32_t{1})}, {"team", NetValue(std::int32_t{1})},
          {"viewID", NetValue(std::int32_t{5})}, {"player", NetValue("me")}},
         "'player' is not a player"},
        {{{"cmd", NetValue(std::int32_t{1})}, {"team", NetValue(std::int32_t{1})}}, "'pos' is missing"},
        {{{"cmd", NetValue(std::int32_t{3})}, {"f1s", NetValue(std::int32_t{0})}, {"f2s", NetValue(1.5f)}},
         "'f2s' is not a 32-bit integer"},
        {{{"cmd", NetValue(std::int32_t{9})}}, "Not defined command: 9"},
        {FM::StateChangeMessage(Team::Team2, FlagState::PickUp, me, 424242), nullptr},  // no actor of that view
    };
    for (const auto& c : cases) {
        // Two rows expect the same text, the one for a team that is neither Team1 nor Team2, so
        // the count is compared with its value just before the message.
        const int before = c.log ? Count(1, c.log) : 0;
        Forge(0, c.data);
        if (c.log) {
            EXPECT_EQ(Count(1, c.log), before + 1) << c.log;
        }
    }
    // Checked once after the whole table: a single row that got through and moved a flag would
    // show here.
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome, 0));
    EXPECT_TRUE(StateEverywhere(Team::Team2, FlagState::InHome, 0));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Count(i, "Exception in"), 0) << i;
}

TEST_F(CaptureTheFlagTest, ANewcomerSeesTheCarriedFlagOnItsCarrier) {
    // The last argument holds one player back: clients 0 and 1 play at first, and client 2 comes
    // in through `EnterLate` below.
    Play({Team::Team1, Team::Team2, Team::Team1}, 2, 1, 1);
    Teleport(0, kTeam2Base);
    const int aView = ViewOf(0);
    ASSERT_TRUE(StateEverywhere(Team::Team2, FlagState::PickUp, aView));
    // The carrier leaves the base, so the newcomer can place the flag correctly only by learning
    // who carries it.
    Teleport(0, kAway);
    ASSERT_NO_FATAL_FAILURE(EnterLate(2, Team::Team1));
    // The newcomer needs its own copy of the carrier's body before the flag can hang on it, so the
    // link is awaited and not expected at once.
    ASSERT_TRUE(harness->StepUntil([&] { return Look(2, Team::Team2).carrierView == aView; }, 120));
    EXPECT_TRUE(StateEverywhere(Team::Team2, FlagState::PickUp, aView));
    EXPECT_TRUE(StateEverywhere(Team::Team1, FlagState::InHome, 0));
    EXPECT_EQ(Look(2, Team::Team2).parent, "CarrierPoint");
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0].ValueOr<std::int32_t>("cmd", -1), 3);
    // The states travel as numbers: 0 is `InHome` for Team1's flag and 1 is `PickUp` for Team2's.
    // A carrier key is present only for a carried flag, hence `f2ca` without `f1ca`.
    EXPECT_EQ(synced[0].ValueOr<std::int32_t>("f1s", -1), 0);
    EXPECT_EQ(synced[0].ValueOr<std::int32_t>("f2s", -1), 1);
    EXPECT_EQ(synced[0].ValueOr<std::int32_t>("f2ca", -1), aView);
    EXPECT_FALSE(synced[0].Contains("f1ca"));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Count(i, "Not defined command"), 0) << i;
}

// What the last GUI pass drew for a flag on this client.
struct Marker {
    bool inFront = false;  // the flag's icon point is in front of the rendering camera
    int drawn = 0;         // 20 x 20 textures at (sx - 5, H - sy - 7) in the flag's colour
    int drawnAnywhere = 0; // textures of the flag's icon
    bool whiteAfter = false;
};
// Must run inside `Do` on the client in question and after a frame has been stepped, because it
// reads the draw list left by that client's last GUI pass. Without a flag or camera it returns a
// marker with zero counts and false flags.
Marker MarkerOf(Team team) {
    Marker m;
    kx_FlagPoint* flag = kx_FlagPoint_of(team);
    engine::Camera* camera = kx_GameManager::Instance()->CameraRendered();
    if (!flag || !camera) return m;
    const engine::Vector3 screen = camera->WorldToScreenPoint(flag->IconTarget->position());
    // The z of a screen point is the distance in front of the camera. Behind it z is negative
    // while x and y still look usable, so z has to be tested.
    m.inFront = screen.z > 0;
    const float h = static_cast<float>(engine::Screen::height());
    for (const engine::GUIDrawCommand& c : engine::GUIService::Get().drawList().commands()) {
        if (c.kind != engine::GUIDrawCommand::Kind::Texture || c.texture != flag->FlagIcon) continue;
        // The colour tells the flags apart where both use the same icon texture.
        if (c.color != flag->IconColor) continue;
        ++m.drawnAnywhere;
        // Screen y grows upward but GUI y grows downward, so the height is flipped. With a height
        // of 600, a point at (300, 200) expects a rectangle at x 295 and y 600 - 200 - 7 = 393.
        if (std::abs(c.rect.x - (screen.x - 5)) < 1e-3f && std::abs(c.rect.y - (h - screen.y - 7)) < 1e-3f &&
            c.rect.width == 20 && c.rect.height == 20)
            ++m.drawn;
    }
    // The GUI colour is shared state, and a tint left set would colour whatever is drawn next.
    m.whiteAfter = engine::GUIService::Get().color == engine::Color::white();
    return m;
}

TEST_F(CaptureTheFlagTest, MarkersShowFlagsInFrontOfTheCameraButNotTheOneCarried) {
    Play({Team::Team1, Team::Team2});
    const auto face = [&](int i, float yaw) {
        Do(i, [yaw] {
            // The body and the mouse look's target are turned together, otherwise the controller
            // would turn the body back to its old target on the next frame.
            Local()->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
            if (auto* movement = Local()->GetComponent<kx_FirstPersonController>())
                movement->GetMouseLook()->m_CharacterTargetRot = engine::Quaternion::Euler(0, yaw, 0);
        });
        // The frames let the camera follow and the GUI draw again. Without them `MarkerOf` would
        // read the markers of the old view.
        harness->StepFrames(3);
    };
    // The middle of the map lies between the two bases, so a half turn swaps which flag is in
    // front and which is behind.
    Teleport(0, {0, 0.1f, 0});
    face(0, 0);  // toward Team2's base
    Do(0, [] {
        EXPECT_EQ(Flag(Team::Team2)->IconSize, (engine::Vector2{7, 7}));
        const Marker front = MarkerOf(Team::Team2), back = MarkerOf(Team::Team1);
        EXPECT_TRUE(front.inFront);
        EXPECT_EQ(front.drawn, 1);
        EXPECT_FALSE(back.inFront);
        EXPECT_EQ(back.drawnAnywhere, 0) << "behind the camera";
        EXPECT_TRUE(front.whiteAfter);
    });
    face(0, 180);
    Do(0, [] {
        EXPECT_EQ(MarkerOf(Team::Team1).drawn, 1);
        EXPECT_EQ(MarkerOf(Team::Team2).drawnAnywhere, 0);
    });
    // Client 1 carries Team1's flag: its own screen shows no marker for it, client 0's does.
    Teleport(1, kTeam1Base);
    ASSERT_TRUE(StateEverywhere(Team::Team1, FlagState::PickUp, ViewOf(1)));
    // Client 1 stands at z -10 and client 0 at the origin looking along negative z, so the carried
    // flag is in front of client 0 and its marker must follow the carrier.
    Teleport(1, {0, 0.1f, -10});
    face(1, 0);
    face(0, 180);
    Do(1, [] { EXPECT_EQ(MarkerOf(Team::Team1).drawnAnywhere, 0) << "the local carrier's own flag"; });
    Do(0, [] { EXPECT_EQ(MarkerOf(Team::Team1).drawn, 1); });
}

TEST_F(CaptureTheFlagTest, EqualCapturesAtTimeUpAreWonByNoOne) {
    // One capture each stays far below a goal of 5, so only the clock can end this round.
    Play({Team::Team1, Team::Team2}, 5, 1, 0, 8);
    RecordRoundFinish();
    Do(0, [] { kx_CaptureOfFlag::Instance()->OnLocalPoint(1, Team::Team1); });
    Do(0, [] { kx_CaptureOfFlag::Instance()->OnLocalPoint(1, Team::Team2); });
    ASSERT_TRUE(harness->StepUntil([&] { return Count(0, "Round Finish (TimeUp)") && Count(1, "Round Finish (TimeUp)"); },
                                   60 * 15));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RoomScore(i, Team::Team1), 1) << i;
        EXPECT_EQ(RoomScore(i, Team::Team2), 1) << i;
        EXPECT_EQ(Shown(i), std::vector<std::string>{"No One"}) << i;
        // The mode's own rule must stay silent: a tie below the goal is settled by the time-up
        // alone.
        EXPECT_EQ(Count(i, "Round Finish (GameModeLogic)"), 0) << i;
    }
}

}  // namespace
