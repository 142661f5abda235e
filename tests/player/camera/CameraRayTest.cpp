// The look probe: box, ray and box-then-ray casts on real colliders, the
// detectable item's calls, triggers by name, the probe rate and the ids of
// registrations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PlayerTestSupport.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/physics/BoxCollider.h"
#include "player/camera/kx_CameraRay.h"

using namespace Vantor;

namespace {

// A world object that counts what the ray tells it.
class Lookable : public engine::Behaviour, public IRayDetectable {
public:
    void OnRayDetectedByPlayer() override { ++detected; }
    void OnUnDetectedByPlayer() override { ++undetected; }
    int detected = 0;
    int undetected = 0;
};

class CameraRayTest : public playertest::ClientTest {
protected:
    CameraRayTest() {
        engine::GameObject::Create("UpdateManager")->AddComponent<Internal::kx_UpdateManager>();
        ray = engine::GameObject::Create("PlayerCamera")->AddComponent<kx_CameraRay>();
        ray->CheckFrameRate = 1;
    }
    // A thin plate facing the camera at that distance ahead, shifted sideways by x.
    engine::GameObject* Plate(const std::string& name, float distance, float x = 0, float width = 1) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({x, 0, distance});
        go->AddComponent<engine::BoxCollider>()->SetSize({width, 1, 0.02f});
        return go;
    }
    DetecableInfo Info(const std::string& name, std::uint8_t id, std::vector<bool>* calls = nullptr) {
        DetecableInfo info;
        info.Name = name;
        info.ID = id;
        if (calls) info.Callback = [calls](bool v) { calls->push_back(v); };
        return info;
    }
    kx_CameraRay* ray = nullptr;
};

}  // namespace

TEST_F(CameraRayTest, EachCastMethodDetectsWhatItsShapeReaches) {
    using M = kx_CameraRay::CastMethod;
    struct Case {
        M method;
        float distance, x, width;  // the plate
        bool detected;
        const char* why;
    };
    const Case cases[] = {
        {M::Box, 1.5f, 0, 1, true, "straight ahead"},
        {M::Box, 1.5f, 0.12f + 0.05f, 0.1f, true, "beside the line, within the box"},
        {M::Ray, 1.5f, 0.12f + 0.05f, 0.1f, false, "beside the line"},
        {M::Box, 0.05f, 0, 1, false, "inside the box where it starts"},
        {M::Both, 0.05f, 0, 1, true, "the box misses, the ray hits"},
        {M::Ray, 2.5f, 0, 1, false, "beyond the range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::GameObject* plate = Plate("Plate", c.distance, c.x, c.width);
        auto* item = plate->AddComponent<Lookable>();
        Frame();
        ray->castMethod = c.method;
        ray->Fire();
        EXPECT_EQ(ray->hasDectected, c.detected);
        EXPECT_EQ(item->detected, c.detected ? 1 : 0);
        EXPECT_EQ(ray->CurrentDetectedItem(), c.detected ? item : nullptr);
        engine::DestroyImmediate(plate);
        ray->UnDetectCurrentItem();
    }
    // The extra distance (third person) extends the range.
    Plate("Far", 2.5f);
    Frame();
    ray->castMethod = M::Ray;
    ray->ExtraRayDistance = 1;
    ray->Fire();
    EXPECT_TRUE(ray->hasDectected);
}

TEST_F(CameraRayTest, TheItemLookedAtIsToldOnEveryProbeAndWhenTheLookLeaves) {
    engine::GameObject* near = Plate("Door", 1, -0.3f, 0.5f);
    auto* door = near->AddComponent<Lookable>();
    engine::GameObject* far = Plate("Button", 1.5f, 0.3f, 0.5f);
    auto* button = far->AddComponent<Lookable>();
    Plate("Wall", 1.8f, 0, 3);  // plain geometry behind both
    std::vector<bool> doorCalls, buttonCalls;
    ASSERT_NE(ray->AddTrigger(Info("Door", 1, &doorCalls)), 0);
    ASSERT_NE(ray->AddTrigger(Info("Button", 2, &buttonCalls)), 0);
    ray->castMethod = kx_CameraRay::CastMethod::Ray;
    auto look = [&](float x) {
        ray->transform()->SetPosition({x, 0, 0});
        Frame();
    };
    look(-0.3f);
    look(-0.3f);
    EXPECT_EQ(door->detected, 2);
    EXPECT_EQ(doorCalls, (std::vector<bool>{true, true}));
    EXPECT_TRUE(buttonCalls.empty());
    look(0.3f);  // another item: the first is told it is left
    EXPECT_EQ(door->undetected, 1);
    EXPECT_EQ(button->detected, 1);
    EXPECT_EQ(buttonCalls, (std::vector<bool>{true}));
    look(0);  // the plain wall: no item, and no trigger of that name
    EXPECT_EQ(button->undetected, 1);
    EXPECT_EQ(ray->CurrentDetectedItem(), nullptr);
    EXPECT_EQ(buttonCalls.size(), 1u);
    look(5);  // nothing at all: every trigger hears false, once
    look(5);
    EXPECT_EQ(doorCalls, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(buttonCalls, (std::vector<bool>{true, false}));
    // Stopping the probe tells the current item it is left; it stays current.
    look(0.3f);
    ray->SetIsCurrentlyDetecting(false);
    EXPECT_EQ(button->undetected, 2);
    EXPECT_EQ(ray->CurrentDetectedItem(), button);
    // A destroyed item is no longer current.
    engine::DestroyImmediate(far);
    EXPECT_EQ(ray->CurrentDetectedItem(), nullptr);
}

TEST_F(CameraRayTest, TheProbeRunsEveryCheckFrameRateFramesWhileAnActiverIsRegistered) {
    auto* item = Plate("Door", 1)->AddComponent<Lookable>();
    ray->CheckFrameRate = 5;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(item->detected, 0);  // nobody registered
    ray->AddTrigger(Info("Door", 1));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(item->detected, 2);
    ray->RemoveTrigger(Info("Door", 1));
    EXPECT_FALSE(ray->IsCurrentlyDetecting());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(item->detected, 2);
}

TEST_F(CameraRayTest, RegistrationsGetIdsNotInUseAndRemovalFreesTheIdGiven) {
    EXPECT_EQ(ray->AddTrigger(Info("SeatA", 1)), 1);
    EXPECT_EQ(ray->AddTrigger(Info("SeatA", 7)), 0);  // the name is taken
    EXPECT_EQ(ray->AddTrigger(Info("SeatB", 1)), 2);  // the counter's next id
    // The counter's next value (2) is in use: the registration gets the one after.
    EXPECT_EQ(ray->AddTrigger(Info("SeatC", 2)), 3);
    EXPECT_EQ(ray->activers, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(ray->IsCurrentlyDetecting());
    // Removal by name frees what that name was given, whatever id the caller passes.
    EXPECT_EQ(ray->RemoveTrigger(Info("SeatB", 1)), 2);
    EXPECT_EQ(ray->activers, (std::vector<std::uint8_t>{1, 3}));
    EXPECT_EQ(ray->RemoveTrigger(Info("SeatB", 1)), 0);  // no longer registered
    EXPECT_EQ(ray->RemoveTrigger(Info("SeatA", 1)), 1);
    EXPECT_TRUE(ray->IsCurrentlyDetecting());
    EXPECT_EQ(ray->RemoveTrigger(Info("SeatC", 2)), 3);
    EXPECT_FALSE(ray->IsCurrentlyDetecting());
    EXPECT_TRUE(ray->activers.empty());
    // Without a local player the facade registers nothing.
    EXPECT_EQ(kx_Vantor::LocalPlayer::AddCameraRayDetection(Info("Seat", 4)), 0);
    kx_Vantor::LocalPlayer::RemoveCameraDetection(Info("Seat", 4));
}
