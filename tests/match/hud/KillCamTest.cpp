// The kill camera's placement and orbit over real physics, and the kill cam
// card's countdown and calling card.

#include <charconv>

#include "FeedScenario.h"
#include "HudClient.h"
#include "match/hud/killcam/kx_KillCam.h"
#include "match/hud/killcam/kx_KillCamUIPro.h"
#include "platform/physics/BoxCollider.h"
#include "progression/emblems/kx_EmblemsDataBase.h"

namespace hudtest {
namespace {

using engine::Vector3;
using Vantor::kx_KillCam;
using Vantor::kx_KillCamUIPro;

// The tests check where the kill camera ends up and what the kill cam card shows. The first
// fixture runs one client, calls Orbit and SetTarget directly among box colliders and compares the
// camera's position with worked-out numbers. The second runs a match of two: client 0 publishes
// its card choice as the player property "cardID", and client 1 shows the card for a kill by p0
// and turns that text into an emblem and a calling card. Log lines are collected on the client
// that reads, since bad input is reported there.
class KillCamTest : public HudClient {
protected:
    // The client must be started first, because its HUD contains the kill camera looked up here.
    // The target has no collider and stands at the origin until a test moves it.
    void SetUp() override {
        StartClient();
        Do(0, [] {
            target = engine::GameObject::Create("Killer")->transform();
            killCam = engine::FindObjectOfType<kx_KillCam>(true);
        });
    }
    // The position is the centre of the box and the size its full extent, so a box at z -4 with
    // depth 1 reaches from -4.5 to -3.5.
    static void Box(const char* name, Vector3 at, Vector3 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    static Vector3 CameraAt() { return killCam->transform()->position(); }

    // Static, so that lambdas without captures can use them, and one copy per thread. They are set
    // and read only inside Do, and SetUp assigns them anew for each test.
    static thread_local engine::Ref<engine::Transform> target;
    static thread_local engine::Ref<kx_KillCam> killCam;
};
thread_local engine::Ref<engine::Transform> KillCamTest::target;
thread_local engine::Ref<kx_KillCam> KillCamTest::killCam;

TEST_F(KillCamTest, ThePitchStaysWithinItsLimitsWhateverTheInput) {
    Do(0, [] {
        killCam->target = target;
        const float inputs[] = {1e6f, 3000, -1e6f, -3000, 0.5f, -0.5f};
        for (float v : inputs)
            for (int step = 0; step < 20; ++step) {
                // Huge and tiny inputs in both directions are each repeated, and the limits are
                // checked after every call, not just at the end.
                killCam->Orbit({v * 0.01f, v});
                EXPECT_GE(killCam->y, -20.0f) << v;
                EXPECT_LE(killCam->y, 80.0f) << v;
            }
        // Positive input lowers the pitch. From 0 the lower limit is 20 away and from there the
        // upper one 100 away, hence the longer second loop.
        killCam->y = 0;
        for (int step = 0; step < 100; ++step) killCam->Orbit({0, 10});  // steady input reaches the lower limit
        EXPECT_FLOAT_EQ(killCam->y, -20.0f);
        for (int step = 0; step < 600; ++step) killCam->Orbit({0, -10});
        EXPECT_FLOAT_EQ(killCam->y, 80.0f);
    });
    // Whole turns are removed before the limits apply: -400 becomes -40 and is cut to -20, 400
    // becomes 40 and stays, and -370 becomes -10.
    const std::pair<float, float> angles[] = {{-400, -20}, {400, 40}, {100, 80}, {-30, -20}, {10, 10}, {-370, -10}};
    for (const auto& [in, out] : angles) EXPECT_FLOAT_EQ(kx_KillCam::ClampAngle(in, -20, 80), out) << in;
}

TEST_F(KillCamTest, AWallBehindTheKillerShortensTheOrbit) {
    Do(0, [] {
        killCam->target = target;
        // Orbit with no input still places the camera. The orbit's centre is 1 above the target,
        // which is why distances are measured from (0, 1, 0).
        killCam->Orbit({0, 0});
        EXPECT_NEAR((CameraAt() - Vector3(0, 1, 0)).magnitude(), 10.0f, 1e-3f) << "open ground: the whole distance";
        Box("Wall", {0, 0, -4}, {20, 20, 1});
    });
    // New colliders get two frames before the camera tests against them, here and in the next
    // test.
    Frames(2);
    Do(0, [] {
        killCam->Orbit({0, 0});
        const float d = (CameraAt() - Vector3(0, 1, 0)).magnitude();
        // The near face of the wall is 3.5 behind the killer, so the distance falls from 10 to
        // somewhere between 2 and 4.
        EXPECT_LT(d, 4.0f) << "kept on the killer's side of the wall";
        EXPECT_GT(d, 2.0f);
    });
}

TEST_F(KillCamTest, SetTargetPlacesTheCameraBehindAboveAndOutOfWalls) {
    Do(0, [] {
        Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
        // The ground reaches only 25 from the centre, so at 30, 30 a ray downward finds nothing.
        engine::GameObject::Create("Tower")->transform()->SetPosition({30, 40, 30});  // above nothing
    });
    Frames(2);
    Do(0, [] {
        target->SetPosition({0, 0.5f, 0});
        Vantor::kx_KillCamBase::KillCamInfo info;
        info.Target = target;  // the body the camera observes
        killCam->SetTarget(info);
        EXPECT_TRUE(killCam->canManipulate);
        EXPECT_NEAR(CameraAt().x, 0, 1e-3f);
        // The camera stands 1.5 above the target's height of 0.5 and 2.5 behind it.
        EXPECT_NEAR(CameraAt().y, 2.0f, 1e-3f);
        EXPECT_NEAR(CameraAt().z, -2.5f, 1e-3f);
        // The dot product of two unit vectors is near 1 when they agree; 0.999 allows an error of
        // about 2.6 degrees.
        const Vector3 look = (Vector3(0, 0.75f, 0) - CameraAt()).normalized();
        EXPECT_GT(Vector3::Dot(killCam->transform()->forward(), look), 0.999f);

        info.Target = engine::GameObject::Find("Tower")->transform();
        killCam->SetTarget(info);
        EXPECT_NEAR(CameraAt().y, 41.5f, 1e-3f) << "no ground below: the target's height + 1.5";

        const Vector3 before = CameraAt();
        // With no target and a name that finds nobody, the camera keeps its place and one line is
        // logged.
        Vantor::kx_KillCamBase::KillCamInfo unknown;
        unknown.TargetName = "nobody";
        killCam->SetTarget(unknown);
        EXPECT_EQ(CameraAt(), before);
    });
    EXPECT_EQ(Logged("Couldn't found the kill cam target 'nobody'."), 1);
    // The front face of this wall is at z -1, between the target and the camera's usual place. The
    // ray from the target meets it at height 0.5. A fifth of the way from (2, -2.5) in height and
    // depth toward (0.5, -1) gives 1.7 and -2.2.
    Do(0, [] { Box("Back Wall", {0, 1, -1.2f}, {10, 10, 0.4f}); });
    Frames(2);
    Do(0, [] {
        Vantor::kx_KillCamBase::KillCamInfo info;
        info.Target = target;
        killCam->SetTarget(info);
        EXPECT_NEAR(CameraAt().z, -2.2f, 1e-3f) << "moved a fifth of the way toward where the ray met the wall";
        EXPECT_NEAR(CameraAt().y, 1.7f, 1e-3f);
    });
}

// The seconds at the end of a countdown text, or -1.
int TrailingNumber(const std::string& text) {
    // Walks back over the digits at the end, so the words before the number do not matter. Text
    // that ends in no digit gives -1.
    std::size_t at = text.size();
    while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    if (at == text.size()) return -1;
    int n = -1;
    std::from_chars(text.data() + at, text.data() + text.size(), n);
    // Keeps the sign, so that a countdown running below zero would show up as a negative entry.
    if (at > 0 && text[at - 1] == '-') return -n;
    return n;
}

TEST_F(KillCamTest, TheRespawnCountdownCountsFiveDownToZeroAndNoFurther) {
    std::vector<int> shown;
    Do(0, [] {
        // The respawn time has to be set before Show starts the countdown.
        Vantor::kx_GameData::Instance()->PlayerRespawnTime = 5;
        Vantor::kx_KillCamBase::KillCamInfo info;
        info.TargetName = "p9";
        Vantor::kx_KillCamUIBase::Instance()->Show(info);
    });
    // Seven seconds are watched for a countdown of five, to see that it rests at 0. The text is
    // read before the frame passes, because the seconds are rounded down and 5 is shown only at
    // the very start.
    for (int f = 0; f < 60 * 7; ++f) {
        const int n = Get<int>(0, [] {
            return TrailingNumber(engine::FindObjectOfType<kx_KillCamUIPro>(true)->respawnCountdown->text());
        });
        // Only changes are kept, so a skipped, repeated or negative number would alter the list.
        if (shown.empty() || shown.back() != n) shown.push_back(n);
        Frames(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // The rest of the time is rounded down: 5 times 0.81 is 4.05 and shows 4, 5 times 0.79 is 3.95
    // and shows 3. Progress beyond 1 stays at 0.
    const std::pair<float, int> table[] = {{0, 5}, {0.19f, 4}, {0.21f, 3}, {0.999f, 0}, {1, 0}, {1.5f, 0}};
    for (const auto& [progress, seconds] : table) EXPECT_EQ(Vantor::kx_KillCamUIBase::CountdownSeconds(5, progress), seconds);
}

// Two players: the card of one reads the other's "cardID".
class KillCardTest : public FeedScenario {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartMatch({Team::Team1, Team::Team2}, TeamRoom()));
        AddHud();
        // Client 1 is the one that reads the other's card, so its log is the one that receives the
        // warnings.
        Do(1, [this] { engine::Engine::Current().log().AddSink([this](const engine::LogEntry& e) { log1.push_back(e.message); }); });
    }
    std::pair<std::string, std::string> CardOnClient1() {
        return Get<std::pair<std::string, std::string>>(1, [] {
            auto* card = engine::FindObjectOfType<kx_KillCamUIPro>(true);
            Vantor::kx_KillCamBase::KillCamInfo info;
            info.TargetName = "p0";
            info.GunID = 1;
            card->Show(info);
            return std::pair<std::string, std::string>{card->avatarRender->renderedName,
                                                       card->callingCardRender->renderedName};
        });
    }
    // What client 1 has received, not what client 0 has set. A missing player, a missing property
    // and a value that is not text all give an empty string.
    std::string CardIdOfP0On1() {
        return Get<std::string>(1, [] {
            for (const auto& [actor, p] : Net().CurrentRoom()->players())
                if (p->nickName() == "p0")
                    if (const engine::net::NetValue* v = p->customProperties().Find("cardID"))
                        if (const std::string* s = v->Get<std::string>()) return *s;
            return std::string();
        });
    }
    int Warnings(const std::string& text) const {
        int n = 0;
        for (const auto& line : log1) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> log1;
};

TEST_F(KillCardTest, TheKillersCardIdWrittenOnItsClientIsReadOnTheOther) {
    EXPECT_EQ(CardIdOfP0On1(), "0&0") << "written when the card was created";
    Do(0, [] {
        // The selection is stored first; WriteCardID then publishes it to the room.
        Vantor::kx_EmblemsDataBase::SetUserSelection(3, 0);
        kx_KillCamUIPro::WriteCardID();
    });
    ASSERT_TRUE(harness->StepUntil([&] { return CardIdOfP0On1() == "3&0"; }));
    // "3&0" names the emblem first and the calling card second: emblem 3 is Eagle and card 0 is
    // Depot.
    EXPECT_EQ(CardOnClient1(), std::make_pair(std::string("Eagle"), std::string("Depot")));
    EXPECT_TRUE(Get<bool>(1, [] { return engine::FindObjectOfType<kx_KillCamUIPro>(true)->playerCard->activeSelf(); }));
    EXPECT_EQ(Get<std::string>(1, [] { return engine::FindObjectOfType<kx_KillCamUIPro>(true)->levelNumberText->text(); }),
              "1");
    EXPECT_EQ(Get<std::string>(1, [] { return engine::FindObjectOfType<kx_KillCamUIPro>(true)->GunNameText->text(); }),
              "PISTOL");
    EXPECT_EQ(Warnings("Player card id data has not been sync yet."), 0);
}

TEST_F(KillCardTest, AMalformedOrOutOfRangeCardIdShowsTheFirstEmblemAndCardWithAWarning) {
    // Among the values are letters for a number, a missing separator, an index past the list, a
    // negative one, a missing second half, a number too large for 32 bits and a value that is not
    // text.
    const engine::net::NetValue bad[] = {
        engine::net::NetValue(std::string("x&1")), engine::net::NetValue(std::string("3")),
        engine::net::NetValue(std::string("99&0")), engine::net::NetValue(std::string("-1&0")),
        engine::net::NetValue(std::string("3&")), engine::net::NetValue(std::string("")),
        engine::net::NetValue(std::string("1&99999999999")), engine::net::NetValue(std::int32_t{7}),
    };
    int n = 0;
    for (const engine::net::NetValue& value : bad) {
        SCOPED_TRACE(++n);
        Do(0, [&] {
            // What a forged client can write
            Net().LocalPlayer()->SetCustomProperties(engine::net::NetHashtable{{"cardID", std::string("2&1")}});
        });
        // A valid choice other than the first entries is shown before each bad value, so the
        // fallback seen afterwards cannot be left over from the previous case.
        ASSERT_TRUE(harness->StepUntil([&] { return CardIdOfP0On1() == "2&1"; }));
        EXPECT_EQ(CardOnClient1(), std::make_pair(std::string("Wolf"), std::string("Sunset")));
        Do(0, [&] { Net().LocalPlayer()->SetCustomProperties(engine::net::NetHashtable{{"cardID", value}}); });
        // A fixed number of steps, since CardIdOfP0On1 cannot confirm the arrival of a value that
        // is not text.
        Steps(10);
        // The log grows over all cases, so the count is compared with the one just before the card
        // is shown.
        const int before = Warnings("Player card id data has not been sync yet.");
        EXPECT_EQ(CardOnClient1(), std::make_pair(std::string("Recruit"), std::string("Depot")));
        EXPECT_EQ(Warnings("Player card id data has not been sync yet."), before + 1);
    }
}

}  // namespace
}  // namespace hudtest
