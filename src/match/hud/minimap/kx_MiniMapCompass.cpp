/*
 * Turns the heading of the map on the same object into compass movement. Each update refreshes
 * Rotation and Grade first, in both display styles, and then either slides the four marks or turns
 * the compass root towards the target. Without a map nothing happens, and a missing mark is
 * skipped on its own.
 */
#include "match/hud/minimap/kx_MiniMapCompass.h"

#include <cmath>

#include "match/hud/minimap/kx_MiniMap.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "player/camera/kx_CameraIdentity.h"

namespace Vantor {

void kx_MiniMapCompass::Start() { MiniMap = GetComponent<kx_MiniMap>(); }

void kx_MiniMapCompass::SetHeading(float degrees) {
    // Rounding comes before the modulo, so 359.6 becomes 360 and then 0, never 360. For 270.4 the
    // result is Rotation 270 and Grade -90, while 180 stays 180 in both.
    Rotation = static_cast<int>(std::fabs(std::round(degrees))) % 360;
    Grade = Rotation > 180 ? Rotation - 360 : Rotation;
}

void kx_MiniMapCompass::OnUpdate() {
    kx_MiniMap* map = MiniMap.get();
    // The map's target is taken only while none is held. A later change of m_Target is not noticed
    // here and has to arrive through SetTarget.
    if (!target_ && map && map->m_Target) target_ = map->m_Target.get()->transform();
    if (!map) return;
    SetHeading(map->RigHeading());
    if (!map->useCompassRotation) {
        const auto place = [](const engine::Ref<engine::ui::RectTransform>& mark, float x) {
            if (engine::ui::RectTransform* r = mark.get()) r->SetAnchoredPosition({x, 0});
        };
        // North and East use the signed Grade so that they slide smoothly through heading 0: North
        // is at 2 for 359 degrees and at -2 for 1 degree. South and West use Rotation, which has
        // no jump at 180. At heading 90 East sits at 0, North at -180 and South at 180.
        place(North, -2.0f * static_cast<float>(Grade));
        place(East, 180.0f - 2.0f * static_cast<float>(Grade));
        place(South, 360.0f - 2.0f * static_cast<float>(Rotation));
        place(West, 540.0f - 2.0f * static_cast<float>(Rotation));
        return;
    }
    engine::ui::RectTransform* root = CompassRoot.get();
    engine::Transform* target = target_.get();
    engine::Camera* view = kx_CameraIdentity::CurrentCamera();
    if (!root || !target || !view) return;
    engine::Vector3 forward = view->transform()->forward();
    engine::Vector3 to = target->position() - view->transform()->position();
    // Signed angle on the ground plane from the cross and dot products. Height is ignored, and
    // atan2 needs no normalised vectors. With forward (0,0,1) and the target towards (1,0,0) the
    // cross is -1 and the dot 0, giving -90 degrees.
    const float angle = std::atan2(forward.x * to.z - forward.z * to.x, forward.x * to.x + forward.z * to.z);
    root->transform()->SetLocalEulerAngles({0, 0, angle * 57.29578f});
}

}  // namespace Vantor
