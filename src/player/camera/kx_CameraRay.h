#pragma once
// The local player's look probe: every few frames a short box or ray cast
// forward from the camera tells the detectable object it hits, and the
// registered triggers whose name it bears, that the player looks at them.
// It probes only while at least one activer is registered.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "player/camera/IRayDetectable.h"
#include "player/camera/kx_CameraRayBase.h"

namespace Vantor {

class kx_CameraRay : public kx_CameraRayBase {
    KX_BEHAVIOUR(kx_CameraRay)
public:
    enum class CastMethod : int { Ray = 0, Box = 1, Both = 2 };

    int CheckFrameRate = 5;  // probe every n-th frame
    CastMethod castMethod = CastMethod::Box;
    float DistanceCheck = 2;
    int DetectLayers = ~0;
    engine::Vector3 boxDimesion{0.15f, 0.15f, 0.1f};  // half extents of the box probe
    bool isChecking = false;
    int currentFrame = 0;
    engine::RaycastHit RayHit;
    std::vector<std::uint8_t> activers;
    bool hasDectected = false;
    std::uint8_t increaseCounter = 0;

    struct Trigger {
        std::function<void(bool)> Callback;
        std::uint8_t ID = 0;  // the id this registration was given
    };
    std::map<std::string, Trigger> triggers;

    void OnUpdate() override;

    bool IsCurrentlyDetecting() const override { return isChecking; }
    void SetIsCurrentlyDetecting(bool value) override;
    float RayDistance() const { return DistanceCheck + ExtraRayDistance; }

    // The id the registration holds, or 0 when the name is already registered.
    std::uint8_t AddTrigger(const DetecableInfo& info) override;
    // The id the name was registered with, or 0 when it is not registered.
    std::uint8_t RemoveTrigger(const DetecableInfo& info) override;
    std::uint8_t SetActiver(bool add, std::uint8_t id) override;

    // One probe now.
    void Fire();
    void OnHit();
    void UnDetectCurrentItem();

    // The object being looked at, or null.
    IRayDetectable* CurrentDetectedItem() const;

private:
    bool Cast(engine::RaycastHit& hit);
    void NotifyTriggers(bool detected, const std::string& name);

    // The component of the current item (its interface is read through it).
    engine::Ref<engine::Component> m_currentDetectedItem;
};

}  // namespace Vantor
