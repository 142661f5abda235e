// The movement controller off the ground and on the way there, on the small
// physics level: jetpack flight and fuel, ladders, footsteps and the fire of
// a molotov under the player's feet.

#include <fstream>
#include <sstream>

#include "MovementFixture.h"
#include "content/weapons/WeaponContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/ui/Image.h"
#include "player/health/DamageData.h"
#include "player/kx_Footstep.h"
#include "player/input/kx_TouchHelper.h"
#include "weapons/projectiles/kx_DamageArea.h"

using namespace Vantor;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The shipped jetpack tuning with a height limit of 6 units, so a flight
// reaches it within a few seconds.
std::string LowCeilingJetpack(const std::string& dataDirectory) {
    std::ifstream in(std::filesystem::path(dataDirectory) / "Jetpack Data.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string limit = "\"JettPackMaxYLevel\": 100.0";
    // If this exact text is missing, or the file could not be read, the string goes on without the
    // new limit. An empty string makes Build use the shipped data. Either way the assert on a
    // limit of 6 in the first flight test is what notices.
    const auto at = s.find(limit);
    if (at != std::string::npos) s.replace(at, limit.size(), "\"JettPackMaxYLevel\": 6.0");
    return s;
}

class Jetpack : public playertest::MovementTest {
protected:
    void SetUp() override {
        // The argument is worked out first, so the text is read from the original data directory
        // before Build copies that directory and points the asset service at the copy.
        Build(LowCeilingJetpack(engine.GetService<engine::AssetService>().dataDirectory()));
    }
    void Press(bool held) { kx_TouchHelper::Instance()->OnJetPackPress(held); }
};

TEST_F(Jetpack, HeldOnTheGroundItJumpsThenThrustsAfterTheDelayAndHoversAtTheLimit) {
    ASSERT_TRUE(player->isGrounded());
    ASSERT_FLOAT_EQ(player->JetPackHeightLimit(), 6) << "offline: the asset's limit";
    Press(true);
    // No frame runs between the press and this check, so the jump has to be started inside the
    // press call itself, not by the next update.
    EXPECT_EQ(player->State, PlayerState::Jumping) << "the jump runs at once";
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::JettPack; }, 10));

    // Until the start delay has passed the player falls like after any jump.
    int delayed = 0;
    // Holds the vertical speed of the frame before. It has to shrink with every delayed frame. The
    // frame in which the delay runs out is left out of the checks, because thrust may already act
    // in it.
    float lastY = player->targetDirection.y;
    while (!player->JettPackStartDelayPassed() && delayed < 100) {
        Steps(1);
        ++delayed;
        if (!player->JettPackStartDelayPassed()) {
            EXPECT_LT(player->targetDirection.y, lastY) << "gravity, no thrust yet (step " << delayed << ")";
            EXPECT_FLOAT_EQ(player->JetPackFuel(), 100) << "no fuel burnt before the thrust";
        }
        lastY = player->targetDirection.y;
    }
    // 0.3 s at 0.02 s a frame is 15 frames, and the tolerance allows 13 to 17. The cap of 100
    // frames ends the loop if the delay never passes, and then this check fails with 2 s.
    EXPECT_NEAR(delayed * kDt, 0.3f, 2 * kDt) << "the asset's start delay";

    // Thrust: up to the limit, then hovering there.
    const float jumpApex = Position().y;
    ASSERT_TRUE(StepUntil([&] { return Position().y > 6; }, 300));
    EXPECT_GT(Position().y, jumpApex + 3);
    // Above it the lift eases off: it coasts a little past the limit and hovers there.
    float highest = 0;
    // Two seconds above the limit, sampled every frame, so that a short overshoot between the
    // start and the end is caught too.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        highest = std::max(highest, Position().y);
        EXPECT_LE(player->targetDirection.y, 6.0f) << "the highest vertical speed";
    }
    const float hover = Position().y;
    // One more second: a slow climb or sink of over 0.2 units would show here, though the peak
    // check alone could miss it.
    Steps(50);
    EXPECT_LT(highest, 8.0f) << "no climbing above the limit";
    EXPECT_NEAR(Position().y, hover, 0.2f) << "hovering, neither climbing nor falling";
    EXPECT_GT(hover, 6.0f);
    EXPECT_EQ(player->State, PlayerState::JettPack);
    EXPECT_LT(player->JetPackFuel(), 100);

    // Released: the flight ends, the fuel waits the reset delay, then comes back.
    Press(false);
    Steps(1);
    EXPECT_EQ(player->State, PlayerState::Idle);
    // Read one frame after the release, so the last burn is already in it. The bar shows the same
    // value as a fraction: 80 fuel would be a fill of 0.8.
    const float fuel = player->JetPackFuel();
    auto* bar = kx_TouchHelper::Instance()->jetFillBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->fillAmount(), fuel / 100, 1e-4f);
    // Together with the frame after the release this is 1.82 s without refuelling. The 30 frames
    // below bring it to 2.42 s, so the reset delay has to end between the two.
    Steps(90);  // 1.8 s
    EXPECT_FLOAT_EQ(player->JetPackFuel(), fuel) << "no refuel within jetPackFuelResetDelay";
    Steps(30);  // 2.4 s
    EXPECT_GT(player->JetPackFuel(), fuel);
    EXPECT_NEAR(bar->fillAmount(), player->JetPackFuel() / 100, 1e-4f);
    // Twelve seconds are plenty to fill the tank, so exact equality with 100 shows that the refill
    // stops at the maximum.
    Steps(600);
    EXPECT_FLOAT_EQ(player->JetPackFuel(), 100) << "never past the maximum";
}

TEST_F(Jetpack, TooLittleFuelNeverStartsAFlight) {
    player->_jettPackFuel = 10;  // under jetPackMinReqFuel (20)
    player->_jetPackEndTimer = 100;  // and none comes back meanwhile
    Press(true);
    // 0.8 s with the button held, well past the start delay of 0.3 s, so a flight that was merely
    // late would have begun. The fuel staying at exactly 10 rules out both burning and refilling.
    Steps(40);
    EXPECT_NE(player->State, PlayerState::JettPack);
    EXPECT_FLOAT_EQ(player->JetPackFuel(), 10);
    Press(false);
}

// A ladder against the west face of a 5-unit deck, climbed facing east (+x):
// its rotation turns forward upwards, its triggers face the climber.
class Ladder : public playertest::MovementTest {
protected:
    void SetUp() override {
        Build();
        // Centre 2.5 and height 5 put the top at y = 5, and the west face is at x = 20.3. The
        // climbing line at x = 19.3 therefore runs one unit in front of the face.
        Box("Deck", {22.3f, 2.5f, 0}, {4, 5, 4});
        engine::GameObject* go = engine::GameObject::Create("Ladder");
        // Inactive while it is put together, so that the points and both triggers are in place
        // when the ladder is switched on below.
        go->SetActive(false);
        go->transform()->SetPositionAndRotation({20, 0, 0}, Quaternion::Euler(-90, 0, 0));
        ladder = go->AddComponent<kx_Ladder>();
        for (const Vector3& p : {Vector3{19.3f, 0.1f, 0}, Vector3{19.3f, 2.5f, 0}, Vector3{21.3f, 5.05f, 0}}) {
            engine::GameObject* point = engine::GameObject::Create("Point");
            point->transform()->SetParent(go->transform());
            // The world position is set after the parent, so the ladder's own rotation does not
            // move the point. The order of the list matters, since CurrentPoint is an index into
            // it: 0 is the foot and 2 the place on the deck.
            point->transform()->SetPosition(p);
            ladder->Points.emplace_back(point->transform());
        }
        // With a height of 1 the bottom trigger spans y from 0 to 1 and the top one from 5.1 to
        // 6.1, so the climb between them touches neither centre.
        ladder->BottomCollider = Trigger(go, {19.3f, 0.5f, 0});
        ladder->TopCollider = Trigger(go, {19.3f, 5.6f, 0});
        go->SetActive(true);
        player->climbSpeed = 3;
        Steps(2);
    }
    engine::Collider* Trigger(engine::GameObject* ladderObject, const Vector3& at) {
        engine::GameObject* t = engine::GameObject::Create("Trigger");
        t->transform()->SetParent(ladderObject->transform());
        t->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 90, 0));
        auto* box = t->AddComponent<engine::BoxCollider>();
        // Width and depth are equal, so the quarter turn above changes which way the trigger faces
        // but not the space it fills.
        box->SetSize({1.2f, 1, 1.2f});
        box->SetIsTrigger(true);
        return box;
    }
    // Into the bottom trigger, facing the ladder.
    void StepOn() {
        player->transform()->SetPositionAndRotation({19.3f, 0.05f, 0}, Quaternion::Euler(0, 90, 0));
        // A failed assert leaves just this helper, not the test that called it. Callers therefore
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(StepUntil([&] { return player->isClimbing; }, 5));
    }
    kx_Ladder* ladder = nullptr;
};

TEST_F(Ladder, TheBottomTriggerClimbsAndTheTopOneMovesOntoTheDeckIn04Seconds) {
    ASSERT_NO_FATAL_FAILURE(StepOn());
    EXPECT_EQ(player->State, PlayerState::Climbing);
    EXPECT_TRUE(player->JumpInmune) << "a fall off the ladder is harmless";
    EXPECT_EQ(ladder->CurrentPoint, 0);
    Steps(30);  // the move to the bottom point
    EXPECT_FALSE(ladder->HasPending);
    EXPECT_NEAR((Position() - Vector3{19.3f, 0.1f, 0}).magnitude(), 0, 0.05f);

    Stick({0, 1});
    const float start = Position().y;
    ASSERT_TRUE(StepUntil([&] { return player->MoveToStarted; }, 400)) << "climbed up to the top trigger";
    EXPECT_GT(Position().y, start + 2.5f);
    EXPECT_NEAR(Position().x, 19.3f, 0.15f) << "straight up the ladder";
    EXPECT_EQ(ladder->CurrentPoint, 2);
    EXPECT_FALSE(player->isClimbing);
    EXPECT_EQ(player->State, PlayerState::Idle);
    // Building the level and stepping on can leave landings in the list. Without clearing it, the
    // first entry below might not belong to the move onto the deck.
    lands.clear();
    // Measured by the engine's clock from the first frame in which the move is seen, hence a
    // tolerance of one and a half frames, 0.03 s.
    const float movedAt = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return !player->MoveToStarted; }, 100));
    EXPECT_NEAR(engine::Time::time() - movedAt, 0.4f, 1.5f * kDt) << "the move onto the deck";
    EXPECT_NEAR((Position() - Vector3{21.3f, 5.05f, 0}).magnitude(), 0, 0.1f);
    ASSERT_FALSE(lands.empty());
    EXPECT_FLOAT_EQ(lands.front(), 0.5f);
    ReleaseStick();
    ASSERT_TRUE(Land());
    EXPECT_NEAR(Position().y, 5, 0.1f) << "standing on the deck";
    EXPECT_FALSE(ladder->CanUse()) << "left at the top: closed for 1.5 s";
}

TEST_F(Ladder, JumpingOffPushesAwayFromTheLadderNotAlongWorldZ) {
    ASSERT_NO_FATAL_FAILURE(StepOn());
    Stick({0, 1});
    // 1.6 is above the bottom trigger's upper edge at y = 1, so the jump starts from the free part
    // of the ladder.
    ASSERT_TRUE(StepUntil([&] { return Position().y > 1.6f; }, 200));
    ReleaseStick();
    Steps(2);
    ASSERT_TRUE(player->isClimbing);
    const Vector3 before = Position();
    kx_TouchHelper::Instance()->OnJumpClicked();
    Steps(1);
    EXPECT_FALSE(player->isClimbing);
    EXPECT_FALSE(ladder->CanUse()) << "jumped off: closed for 1.5 s";
    EXPECT_NEAR(player->targetDirection.x, -30, 0.5f) << "backwards from the ladder it faced";
    EXPECT_NEAR(player->targetDirection.z, 0, 1.0f) << "(the body turns to the ladder by degrees)";
    // Exactly the jump speed after one frame: no gravity has been taken off it yet.
    EXPECT_FLOAT_EQ(player->targetDirection.y, player->jumpSpeed);
    // At 30 units a second one frame of 0.02 s covers 0.6 units, and half of that is asked for.
    EXPECT_LT(Position().x, before.x - 0.3f);
    EXPECT_NEAR(Position().z, before.z, 0.05f);
    ASSERT_TRUE(Land());
    EXPECT_EQ(Lost(), 0);
}

class StepSounds : public playertest::MovementTest {
protected:
    void SetUp() override { Build(); }
    kx_Footstep* Feet() { return player->GetFootStep(); }
    engine::AudioSource* Source() { return Feet()->audioSource.get(); }
};

TEST_F(StepSounds, TheStepSoundFollowsTheSurfaceTheStateAndTheLadder) {
    ASSERT_NE(Feet(), nullptr) << "the template's footstep player";
    ASSERT_NE(Source(), nullptr);
    // The sound is chosen by the tag of the ground, so the floor needs one before the table runs.
    engine::GameObject::Find("Floor")->SetTag("Wood");
    ASSERT_TRUE(player->isGrounded());
    struct Case {
        PlayerState state;
        bool climbing;
        const char* clip;  // prefix of the clip's name; null: stopped
        float volume;
    };
    const Case cases[] = {
        {PlayerState::Walking, false, "step_wood", 0.7f},
        {PlayerState::Stealth, false, "step_wood", 0.07f},
        {PlayerState::Crouching, false, "step_wood", 0.07f},
        {PlayerState::Running, false, "step_wood", 0.7f},
        {PlayerState::Idle, false, nullptr, 0},
        {PlayerState::Sliding, false, nullptr, 0},
        {PlayerState::Climbing, true, "step_concrete", 0.7f},  // "Generic" is nobody's tag: the first group
    };
    for (const Case& c : cases) {
        // State and ladder flag are written straight into the player and the sound is asked for
        // without a frame in between, so the controller cannot replace them first.
        player->State = c.state;
        player->isClimbing = c.climbing;
        const int before = Source()->playCount();
        player->PlayFootStepSound();
        if (!c.clip) {
            // The Idle row comes right after one that played, so it shows that the call stops a
            // running sound as well as starting none.
            EXPECT_FALSE(Source()->isPlaying()) << static_cast<int>(c.state);
            EXPECT_EQ(Source()->playCount(), before);
            continue;
        }
        EXPECT_EQ(Source()->playCount(), before + 1) << static_cast<int>(c.state);
        ASSERT_NE(Source()->clip, nullptr);
        // Searching backwards from position 0 can match just at the start of the name, which makes
        // this a prefix test.
        EXPECT_EQ(Source()->clip->name().rfind(c.clip, 0), 0u) << Source()->clip->name();
        EXPECT_NEAR(Source()->volume, c.volume, 1e-5f) << static_cast<int>(c.state);
    }
    // The last row left the flag set, and on a ladder steps sound even in the air.
    player->isClimbing = false;

    // In the air only a ladder makes steps.
    player->transform()->SetPosition({0, 30, 0});
    Steps(2);
    ASSERT_FALSE(player->isGrounded());
    player->State = PlayerState::Walking;
    const int before = Source()->playCount();
    player->PlayFootStepSound();
    EXPECT_EQ(Source()->playCount(), before);
}

class FireArea : public playertest::MovementTest {
protected:
    void SetUp() override {
        // Has to come before Build, which spawns the player, so that spawn protection does not
        // swallow the first burn.
        Vantor::kx_GameData::Instance()->SpawnProtectedTime = 0;
        Build();
        content::weapons::RegisterTemplates();
    }
    // A molotov's fire at that point.
    kx_DamageArea* Fire(const Vector3& at) {
        engine::GameObject* go = engine::Templates::Instantiate("Molotov Fire", at, Quaternion::identity());
        return go ? go->GetComponent<kx_DamageArea>() : nullptr;
    }
    void Leave() {
        // Still above the floor, which reaches 200 units each way, but 40 units from the first
        // fire.
        player->transform()->SetPosition({0, 0.2f, 40});
        Steps(5);
    }
};

TEST_F(FireArea, TheFireBurnsEverySecondWhileThePlayerStandsInIt) {
    kx_DamageArea* fire = Fire({0, 0, 0});
    ASSERT_NE(fire, nullptr);
    Steps(2);
    EXPECT_EQ(Lost(), 10) << "the first burn at once";
    // 57 frames in all: past the burn at one second and well before the one at two, so the loss is
    // exactly two burns of 10.
    Steps(55);  // 1.14 s
    EXPECT_EQ(Lost(), 20);
    Leave();
    // Read after leaving, so a burn on the way out is not counted against the fire. The three
    // seconds that follow would hold about three more.
    const int burnt = Lost();
    Steps(150);
    EXPECT_EQ(Lost(), burnt) << "out of the fire it stops";

    // Lit by a player: it counts as the molotov's, and putting it out stops the burn.
    Heal();
    // Lit where Leave put the player, so it burns without anyone moving.
    kx_DamageArea* lit = Fire({0, 0, 40});
    lit->SetInfo("p0", false);
    ASSERT_NE(lit->cacheInformation, nullptr);
    Steps(2);
    EXPECT_EQ(Lost(), 10);
    ASSERT_EQ(lit->AllHitted.size(), 1u);
    const int molotov = kx_GameData::Instance()->GetWeaponID("Molotov");
    ASSERT_GE(molotov, 1);
    EXPECT_EQ(lit->cacheInformation->GunID, molotov);
    EXPECT_EQ(lit->cacheInformation->From, "p0");
    // For a fire the direction field carries the place of the fire, not a unit vector.
    EXPECT_EQ(lit->cacheInformation->Direction, (Vector3{0, 0, 40}));
    // The player stays on the spot, so the burn can end just because the fire is switched off.
    lit->gameObject()->SetActive(false);
    Steps(150);
    EXPECT_EQ(Lost(), 10);
}

}  // namespace
