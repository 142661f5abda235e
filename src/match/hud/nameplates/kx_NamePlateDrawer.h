#pragma once
// The name plate over another player or bot: its name (and, for team mates,
// a health bar) drawn with the immediate GUI over the head, or a small
// indicator icon once it is far away.

#include <memory>

#include "match/hud/kx_NamePlateBase.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_NamePlateStyle;
class kx_PlayerHealthManagerBase;

class kx_NamePlateDrawer : public kx_NamePlateBase {
    KX_BEHAVIOUR(kx_NamePlateDrawer)
public:
    static constexpr float kSpectatorHideDistance = 100;

    float distanceModifier = 1;
    float hideDistance = 25;
    std::shared_ptr<const kx_NamePlateStyle> StylePresent;
    engine::Ref<engine::Transform> positionReference;
    float distance = 0;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<kx_PlayerHealthManagerBase> healthManager;
    bool ShowHealthBar = true;
    bool isFinish = false;
    float screenHeight = 0;
    engine::Vector3 screenPoint;

    void SetName(const std::string& name) override { m_playerName = name; }
    void SetActive(bool active) override { SetEnabled(active); }
    void OnGameFinish() { isFinish = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSlowUpdate() override;
    void OnGUI() override;

private:
    void MeasureDistance();
};

}  // namespace Vantor
