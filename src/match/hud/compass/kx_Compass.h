#pragma once
// The compass bar: degree markers that slide with the local player's heading
// (read from the view the player's magnet registers), the heading in whole
// degrees, and the icons of level marks sliding towards their direction.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "match/hud/compass/CompassMarkEvent.h"

namespace engine::ui {
class Text;
}

namespace Vantor::Addon::Compass {

class kx_Compass : public engine::Behaviour {
public:
    enum class CompassType : int { Horizontal = 0, Vertical = 1 };

    CompassType m_CompassType = CompassType::Horizontal;
    bool FadeEdges = true;
    float Space = 2;
    float FadeAmount = 0.5f;
    int UpdateRate = 5;
    engine::AnimationCurve FadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::Transform> Panel;
    std::string MarkPrefab;  // template: an image, an alpha group and a rectangle
    engine::Ref<engine::ui::Text> DegreeText;
    std::vector<engine::Ref<engine::ui::RectTransform>> UIDregres;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> Alphas;
    float CircularRadious = 114;
    engine::Ref<engine::Transform> CameraView;
    std::vector<std::shared_ptr<CompassMark>> Marks;
    int currentFrame = -1;
    engine::Vector3 cameraAngle;
    engine::Vector3 FarForward = engine::Vector3::forward() * 100000;

    float Angle() const { return angle_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnMark(std::shared_ptr<CompassMark> mark);
    void OnChangeCamera(engine::Transform* view) { CameraView = view; }
    void OnDestroyMark(engine::Transform* target);
    void OnShowMark(engine::Transform* target, bool show);
    void ShowMark(bool show, engine::Transform* target);
    // One pass of the bar (the routine calls it every frame; it works every UpdateRate frames).
    void UpdateCompass();
    // The degrees marker i of n stands for.
    static int MarkerDegrees(int i, int n);

private:
    engine::Routine Run();
    std::shared_ptr<CompassMark>* Find(const engine::Transform* target);
    float angle_ = 0;
    // What the degree text was last given, so an unchanged bearing is not formatted again.
    float shownAngle_ = -1;
    std::string shownDegrees_;
};

}  // namespace Vantor::Addon::Compass
