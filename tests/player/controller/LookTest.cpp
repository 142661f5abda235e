// The look: smoothing of the pad's turn, the doubled sensitivity, aiming
// sensitivity by field of view, pitch limits, and the gyroscope by type.

#include "MovementFixture.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/input/kx_TouchPad.h"
#include "player/kx_PlayerReferences.h"

using namespace Vantor;
using Vantor::PlayerController::MouseLook;

namespace {

class Look : public playertest::MovementTest {
protected:
    void SetUp() override {
        Build();
        look = player->GetMouseLook();
        pad = kx_TouchPad::Instance();
        body = player->transform();
        head = player->headRoot.get();
        ASSERT_NE(pad, nullptr);
    }
    // One look update with the pad reading `dx` and `dy` pixels this frame.
    void Turn(float dx, float dy) {
        // The readings are written straight into the pad and the look is updated by hand. No
        // engine frame passes, so one call counts as one frame of kDt.
        pad->Horizontal = dx;
        pad->Vertical = dy;
        look->UpdateLook(body, head, nullptr);
    }
    float Yaw() const { return body->localEulerAngles().y; }
    float Pitch() const {
        const float x = head->localEulerAngles().x;
        // Angles come back as 0 to 360. Those over 180 are turned negative, so 270 reads as -90,
        // looking up.
        return x > 180 ? x - 360 : x;
    }
    MouseLook* look = nullptr;
    kx_TouchPad* pad = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* head = nullptr;
};

TEST_F(Look, TheTurnIsTheMeanOfAShortWindowWithThePreviousMeanFoldedIn) {
    ASSERT_FLOAT_EQ(engine::Time::deltaTime(), kDt);
    look->SetCurrentSensitivity(1);
    look->rotArrayX.clear();  // the frames so far fed zeros
    look->rotAverageX = 0;
    // The window holds four samples, and the sum of samples and previous mean is divided by the
    // number of samples: (4 + 0 + 4) / 2 = 4, then 8 / 3 = 2.667, then 6.667 / 4 = 1.667. In the
    // fifth frame the 4 has left the window, so 1.667 / 4 = 0.417 remains.
    const float expected[] = {4, 4, 2.667f, 1.667f, 0.417f, 0.104f};
    float yaw = Yaw();
    for (int i = 0; i < 6; ++i) {
        Turn(i == 0 ? 4 / kDt : 0, 0);  // a turn of 4 degrees in the first frame only
        EXPECT_NEAR(look->rotAverageX, expected[i], 1e-3f) << "frame " << i;
        EXPECT_NEAR(Yaw() - yaw, expected[i], 1e-3f) << "frame " << i;
        yaw = Yaw();
    }
    // The pad's delta is scaled by the sensitivity twice: double it, four times the turn.
    look->rotArrayX.clear();
    look->rotAverageX = 0;
    look->SetCurrentSensitivity(2);
    Turn(4 / kDt, 0);
    EXPECT_NEAR(look->rotAverageX, 16, 1e-3f);
}

TEST_F(Look, AimingScalesBySettingsAndByTheNarrowerFieldOfView) {
    kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
    ASSERT_NE(settings, nullptr);
    settings->SetSettingOf("Sensitivity", 2.0f, false);
    settings->SetSettingOf("Aim Sensitivity", 3.0f, false);
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_FLOAT_EQ(look->CurrentSensitivity(), 2);
    kx_PlayerReferences* hub = player->playerReferences.get();
    hub->SetDefaultCameraFOV(60);
    // Both fields of view are set before the aim event, because the sensitivity is read right
    // after it with no frame between. The expected 3 agrees with 2 x 3 x 30 / 60.
    hub->playerCamera->fieldOfView = 30;  // a scope
    kx_EventHandler::DispatchLocalAimEvent(true);
    EXPECT_TRUE(player->isAiming);
    EXPECT_FLOAT_EQ(look->CurrentSensitivity(), 3);
    kx_EventHandler::DispatchLocalAimEvent(false);
    EXPECT_FLOAT_EQ(look->CurrentSensitivity(), 2);
}

TEST_F(Look, PitchStaysWithinTheLimitsAlsoAfterARecoilOffsetIsCombined) {
    look->SetCurrentSensitivity(10);
    // 3000 pixels times 0.02 s are 60 degrees before any sensitivity, so a few calls go far beyond
    // the limit and the rest press against it.
    for (int i = 0; i < 40; ++i) Turn(0, 3000);
    EXPECT_NEAR(Pitch(), -90, 0.01f) << "looking up as far as it goes";
    // Simply added to -90 this offset would give -120, so the limit has to hold again after the
    // combining.
    look->SetVerticalOffset(-30);
    look->CombineVerticalOffset();
    look->UpdateLook(body, head, nullptr);
    EXPECT_GE(Pitch(), -90.01f);
    for (int i = 0; i < 80; ++i) Turn(0, -3000);
    EXPECT_NEAR(Pitch(), 90, 0.01f);
}

TEST_F(Look, AScopeInGyroscopeTurnsOnlyWhileAiming) {
    auto& gyro = engine::Input::gyro();
    gyro.SetEnabled(true);
    gyro.FeedRotationRate({0, 2, 0});
    look->gyroInput = &gyro;
    look->_gyroScopeType = MouseLook::GyroScopeType::ScopeIn;
    look->scopeGyroSensitivity = 0.5f;
    look->gyroSensitivity = 3;
    look->rotArrayX.clear();
    look->rotAverageX = 0;
    // The pad reads zero and the window was just emptied, so a mean other than 0 could come just
    // from the gyroscope.
    Turn(0, 0);
    EXPECT_EQ(look->rotAverageX, 0) << "not aiming: the gyroscope is off";
    look->isAiming = true;
    Turn(0, 0);
    // Rate 2 about y with sensitivity 0.5 gives -1. Below, the normal sensitivity of 3 gives -6.
    EXPECT_FLOAT_EQ(look->gyroRotation.x, -1) << "aiming: -(scope sensitivity x rate)";
    look->_gyroScopeType = MouseLook::GyroScopeType::AlwaysOn;
    look->isAiming = false;
    Turn(0, 0);
    EXPECT_FLOAT_EQ(look->gyroRotation.x, -6) << "always on, with the normal sensitivity";
}

}  // namespace
