#pragma once
// The minimap's compass strip: the four cardinal marks slide with the map's
// heading (two panel units per degree), or the strip turns on a round map.

#include "foundation/update/kx_Behaviour.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor {

class kx_MiniMap;

class kx_MiniMapCompass : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MiniMapCompass)
public:
    engine::Ref<engine::ui::RectTransform> CompassRoot;
    engine::Ref<engine::ui::RectTransform> North, South, East, West;
    int Grade = 0;     // heading in -179..180
    int Rotation = 0;  // heading in 0..359
    engine::Ref<kx_MiniMap> MiniMap;

    engine::Transform* Target() const { return target_.get(); }
    void SetTarget(engine::Transform* target) { target_ = target; }

    void Start() override;
    void OnUpdate() override;
    // Grade and Rotation of a rig heading in degrees.
    void SetHeading(float degrees);

private:
    engine::Ref<engine::Transform> target_;
};

}  // namespace Vantor
