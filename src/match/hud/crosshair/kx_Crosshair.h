#pragma once
// The dynamic crosshair: widens while firing, narrows while aiming and
// crouching, fades out while aiming, takes the shape of the weapon's type and
// flashes the hit marker when the local player hits an enemy.

#include <vector>

#include "foundation/types/KitEnums.h"
#include "match/hud/crosshair/kx_UCrosshairInfo.h"
#include "match/hud/kx_CrosshairBase.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

class kx_Crosshair : public kx_CrosshairBase {
    KX_BEHAVIOUR(kx_Crosshair)
public:
    struct WeaponCrosshair {
        GunType gunType = GunType::Machinegun;
        engine::Ref<kx_UCrosshairInfo> crosshair;
    };

    bool fadeOnAim = true;
    float ScaleLerp = 5;
    float RotationSpeed = 2;
    float OnFireScaleRate = 0.1f;  // seconds between fire kicks
    float OnCrouchReduce = 8;
    float Duration = 1;          // hit-marker length
    float IncreaseAmount = 25;   // hit-marker target size
    engine::Color HitMarkerColor = engine::Color::white();
    engine::AnimationCurve hitScaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve hitAlphaCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    engine::Ref<kx_UCrosshairInfo> genericCrosshair;
    std::vector<WeaponCrosshair> weaponCrosshairs;
    engine::Ref<engine::ui::RectTransform> RootContent, HitMarkerRoot;

    engine::Vector2 InitSizeDelta;
    bool isAim = false;
    engine::Quaternion InitialRotation;
    float lastTimeFire = 0;
    engine::Vector2 defaultHitSize;
    float hitDuration = 0;
    bool m_allowFade = true;
    PlayerState playerState = PlayerState::Idle;
    engine::Vector2 extraScale;
    engine::Ref<kx_UCrosshairInfo> m_currentCrosshair;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Show(bool show) override;
    void OnAim(bool aiming) override;
    void OnHit() override;
    void OnFire() override;
    void SetupCrosshairForWeapon(kx_Gun* gun) override;
    void SetupCrosshairForWeapon(GunType type) override;
    void AllowFade(bool allow) override;
    void Reset();

    // The shape in use: the weapon's, else the generic one.
    kx_UCrosshairInfo* CurrentShape() const;
    bool RootShown() const;

private:
    void SetUp();
    engine::Vector2 CrouchReduction() const;
    static engine::Routine HitMarker(engine::Ref<kx_Crosshair> self);
    engine::Ref<engine::ui::CanvasGroup> crosshairAlpha_, hitAlpha_;
    engine::Ref<engine::ui::Canvas> canvas_;
    engine::Coroutine hit_;
    bool hitRunning_ = false;
};

}  // namespace Vantor
