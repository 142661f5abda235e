// The crosshair's kick, blocking and shapes; the damage arrow's turn toward a
// real attacker position around the local player's camera.

#include <cmath>

#include "FeedScenario.h"
#include "HudClient.h"
#include "foundation/config/kx_Vantor.h"
#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/hud/crosshair/kx_DamageIndicator.h"
#include "player/kx_PlayerReferences.h"

namespace hudtest {
namespace {

using Vantor::GunType;
using Vantor::kx_Crosshair;

// Tests the two HUD parts that react to combat, each with its own fixture: the crosshair in a
// plain HUD client and the damage arrow in a one-player match with a HUD added. Do runs code on
// client 0 and Get brings a value back from it, so the tests reach the live HUD objects only
// through these calls. Frames or Steps then let easing, fading and cooldowns advance before the
// next reading.
class CrosshairTest : public HudClient {
protected:
    void SetUp() override { StartClient(); }
    // Instance returns the base type; the cast gives access to the concrete crosshair's fields.
    static kx_Crosshair* Cross() { return dynamic_cast<kx_Crosshair*>(Vantor::kx_CrosshairBase::Instance()); }
    float Size() { return Get<float>(0, [] { return Cross()->RootContent->sizeDelta().x; }); }
    bool RootShown() { return Get<bool>(0, [] { return Cross()->RootShown(); }); }
};

TEST_F(CrosshairTest, TwoFireCallsWithinATenthOfASecondKickOnce) {
    EXPECT_FLOAT_EQ(Size(), 50);
    Do(0, [] { Cross()->OnFire(); });
    EXPECT_FLOAT_EQ(Size(), 75);
    // Two frames are about 0.033 s: enough for the size to start easing back, too soon for another
    // kick.
    Frames(2);
    const float easing = Size();
    EXPECT_LT(easing, 75) << "settles back toward its size";
    Do(0, [] { Cross()->OnFire(); });
    EXPECT_FLOAT_EQ(Size(), easing) << "a second call 2 frames later does not kick";
    Frames(5);  // 7 frames: past 0.1 s
    Do(0, [] { Cross()->OnFire(); });
    // The size was still easing back, yet it is exactly 75 again, so a kick sets the size and does
    // not add to what is left of the last one.
    EXPECT_FLOAT_EQ(Size(), 75);

    Do(0, [] { Cross()->playerState = Vantor::PlayerState::Crouching; });
    // Waits out the tenth of a second again; otherwise the next call would be ignored and the
    // crouch reduction could not be seen.
    Frames(7);
    Do(0, [] { Cross()->OnFire(); });
    EXPECT_FLOAT_EQ(Size(), 75 - 8) << "crouching takes the crouch reduction off the kick";
}

TEST_F(CrosshairTest, ShowIsIgnoredWhileBlockedOrWhenTheGameHidesCrosshairs) {
    ASSERT_TRUE(RootShown());
    // The crosshair is hidden first, so that a Show(true) getting past the block would be visible
    // in the result.
    Do(0, [] {
        Cross()->Show(false);
        Cross()->Block = true;
        Cross()->Show(true);
    });
    EXPECT_FALSE(RootShown());
    Do(0, [] {
        Cross()->Block = false;
        Cross()->Show(true);
    });
    EXPECT_TRUE(RootShown());
    Do(0, [] {
        Cross()->Show(false);
        Vantor::kx_GameData::Instance()->showCrosshair = false;
        Cross()->Show(true);
    });
    EXPECT_FALSE(RootShown());
}

TEST_F(CrosshairTest, AWeaponTypeWithoutItsOwnShapeShowsTheGenericOne) {
    // Gathers the three visibility flags and the shape's name in one call, so they describe the
    // same moment.
    struct State {
        bool generic, shotgun, sniper;
        std::string current;
    };
    auto state = [this] {
        return Get<State>(0, [] {
            kx_Crosshair* c = Cross();
            // A weapon type without an entry in the list counts as not shown.
            auto shown = [c](GunType t) {
                for (auto& w : c->weaponCrosshairs)
                    if (w.gunType == t) return w.crosshair->gameObject()->activeSelf();
                return false;
            };
            return State{c->genericCrosshair->gameObject()->activeSelf(), shown(GunType::Shotgun),
                         shown(GunType::Sniper), c->CurrentShape()->gameObject()->name()};
        });
    };
    Do(0, [] { Cross()->SetupCrosshairForWeapon(GunType::Shotgun); });
    State s = state();
    EXPECT_TRUE(s.shotgun);
    EXPECT_FALSE(s.generic);
    EXPECT_EQ(s.current, "Shotgun");
    Do(0, [] { Cross()->SetupCrosshairForWeapon(GunType::Pistol); });
    s = state();
    EXPECT_TRUE(s.generic);
    EXPECT_FALSE(s.shotgun);
    EXPECT_FALSE(s.sniper);
    // CurrentShape is therefore no guide to what is on screen: here the generic shape is shown
    // while the shotgun's is inactive.
    EXPECT_EQ(s.current, "Shotgun") << "the current shape is left as it was";

    // A static shape takes no kick.
    Do(0, [] { Cross()->SetupCrosshairForWeapon(GunType::Sniper); });
    // Sixty frames let earlier easing finish, so a change in size could only come from the call to
    // OnFire.
    Frames(60);
    const float before = Size();
    Do(0, [] { Cross()->OnFire(); });
    EXPECT_FLOAT_EQ(Size(), before);
}

TEST_F(CrosshairTest, AHitFlashesTheMarkerForItsDuration) {
    auto alpha = [this] {
        return Get<float>(0, [] { return Cross()->HitMarkerRoot->GetComponent<engine::ui::CanvasGroup>()->alpha; });
    };
    EXPECT_FLOAT_EQ(alpha(), 0);
    Do(0, [] { Cross()->OnHit(); });
    EXPECT_GT(alpha(), 0.9f);
    // Thirty frames are half a second, where the marker should be partly faded. The 40 after them
    // make about 1.17 s, by which time it must be gone. The wide limits leave the exact fade curve
    // open.
    Frames(30);
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.8f);
    Frames(40);
    EXPECT_LE(alpha(), 0.01f);
}

class DamageArrowTest : public FeedScenario {
protected:
    void SetUp() override {
        // A fatal failure inside StartMatch would otherwise only leave that function; the wrapper
        // also stops SetUp before a HUD is added to a failed match.
        ASSERT_NO_FATAL_FAILURE(StartMatch({Team::Team1}, TeamRoom()));
        AddHud();
    }
};

// The arrow's turn in (-180, 180].
float Turn(const engine::Transform& pivot) {
    // An angle of 270 becomes 270 - 360 = -90. The half degree of slack keeps a value such as
    // 180.2 from flipping to -179.8.
    float z = pivot.localEulerAngles().z;
    while (z > 180.5f) z -= 360;
    while (z < -179.5f) z += 360;
    return z;
}

TEST_F(DamageArrowTest, TheArrowTurnsTowardTheAttackerAndFadesOverTheThirdSecond) {
    // Where the local player's camera is and looks, as the arrow saw it.
    Do(0, [] {
        auto* arrow = engine::FindObjectOfType<Vantor::kx_DamageIndicator>(true);
        engine::Transform* eye = Vantor::kx_Vantor::LocalPlayerReferences()->PlayerCameraTransform();
        // This first hit and the step after it let the arrow record its forward direction, which
        // the cases below build on.
        arrow->SetHit(eye->position() + engine::Vector3(0, 0, 5));
    });
    Steps(1);
    // Offsets are in units to the right and ahead of the view. A positive turn is to the left, so
    // an attacker on the right expects -90.
    const struct {
        const char* where;
        float right, ahead, expected;
    } cases[] = {{"ahead", 0, 10, 0}, {"right", 10, 0, -90}, {"left", -10, 0, 90},
                 {"behind", 0, -10, 180}, {"ahead right", 10, 10, -45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Do(0, [&] {
            auto* arrow = engine::FindObjectOfType<Vantor::kx_DamageIndicator>(true);
            engine::Transform* eye = Vantor::kx_Vantor::LocalPlayerReferences()->PlayerCameraTransform();
            // The forward direction is flattened and normalised, and up crossed with it gives the
            // right-hand side. The attacker is placed 3 units higher, so the expected turns also
            // show that height does not matter.
            engine::Vector3 forward = arrow->forward;
            forward.y = 0;
            forward = forward.normalized();
            const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::up(), forward);
            arrow->SetHit(eye->position() + right * c.right + forward * c.ahead + engine::Vector3(0, 3, 0));
        });
        Steps(1);
        const float shown = Get<float>(0, [] {
            return Turn(*engine::FindObjectOfType<Vantor::kx_DamageIndicator>(true)->indicatorPivot.get());
        });
        // A turn of 180 and one of -180 point the same way, so only the size is compared. In the
        // diagonal case -45 merely selects its branch: the expected turn is -90 * (1 - 0.707),
        // about -26.4.
        if (std::fabs(c.expected) == 180)
            EXPECT_NEAR(std::fabs(shown), 180, 0.5f);
        else if (c.expected == -45)
            EXPECT_NEAR(shown, -90 * (1 - std::sqrt(0.5f)), 0.5f) << "the turn grows with 1 - cos";
        else
            EXPECT_NEAR(shown, c.expected, 0.5f);
    }
    auto alpha = [this] {
        return Get<float>(0, [] { return engine::FindObjectOfType<Vantor::kx_DamageIndicator>(true)->indicatorAlpha->alpha; });
    };
    // With the step already taken since the last hit, this makes 111 steps, about 1.85 s at 60 a
    // second. The next 40 reach about 2.5 s, in the middle of the fade, and the last 40 about 3.2
    // s, after its end.
    Steps(60 * 2 - 10);
    EXPECT_FLOAT_EQ(alpha(), 1) << "fully shown for two seconds";
    Steps(40);
    EXPECT_GT(alpha(), 0);
    EXPECT_LT(alpha(), 1);
    Steps(40);
    EXPECT_FLOAT_EQ(alpha(), 0);
    // The zero vector stands for a hit without a direction. The arrow has already faded out, so a
    // reaction would show as a rise in alpha.
    Do(0, [] { engine::FindObjectOfType<Vantor::kx_DamageIndicator>(true)->SetHit({0, 0, 0}); });
    Steps(2);
    EXPECT_FLOAT_EQ(alpha(), 0) << "a hit without a direction is ignored";
}

}  // namespace
}  // namespace hudtest
