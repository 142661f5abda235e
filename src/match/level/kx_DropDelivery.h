#pragma once
// The falling supply package: a circle with a line to the sky grows at the
// landing point (2 s), the package falls from 500 m over the delivery time
// with the time left shown over it, and 1.5 s after it lands the kit appears.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace engine {
class AudioClip;
class LineRenderer;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace Vantor {

class kx_DropBase : public engine::Behaviour {
public:
    struct DropData {
        int KitID = 0;
        engine::Vector3 DropPosition;
        float DeliveryDuration = 0;
        std::string DropPrefab;  // the kit's template
        // The kit's item name: made from the drop event, so the same on every client.
        std::string ItemName;
    };
    virtual void Dispatch(const DropData& data) = 0;
};

class kx_DropDelivery : public kx_DropBase {
public:
    engine::Ref<engine::Transform> PackageHolder;
    engine::Ref<engine::Transform> CircleTransform;  // with an animator switched on at the landing
    std::string DeliveryEffect;  // template, optional
    engine::Ref<engine::ui::Text> TimeText;  // optional
    engine::AnimationCurve DropCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve LineExpandCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::shared_ptr<engine::AudioClip> DropSound;
    float DeliveryTime = 4;
    std::string InstacePrefab;
    engine::Ref<engine::LineRenderer> lineRender;

    void Dispatch(const DropData& data) override;

private:
    engine::Routine Deliver();
    std::string itemName_;
};

}  // namespace Vantor
