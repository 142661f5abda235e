/*
 * Drives the crosshair's size and fade from player events and weapon calls. The event handlers,
 * OnAim and the weapon setup only store state, and OnUpdate eases the root towards the size that
 * state asks for; OnFire and Reset set the size directly and leave OnUpdate to bring it back. The
 * hit marker runs apart from this, in a coroutine that OnHit restarts. SetUp has to capture the
 * resting sizes before anything changes them, so several entry points call it first.
 */
#include "match/hud/crosshair/kx_Crosshair.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Missing game data counts as shown.
bool ShowCrosshair() {
    const kx_GameData* data = kx_GameData::Instance();
    return !data || data->showCrosshair;
}
// Adds a group when the object has none, so the result is null only for a null component.
engine::ui::CanvasGroup* GroupOf(engine::Component* c) {
    if (!c) return nullptr;
    auto* group = c->gameObject()->GetComponent<engine::ui::CanvasGroup>();
    return group ? group : c->gameObject()->AddComponent<engine::ui::CanvasGroup>();
}
}  // namespace

void kx_Crosshair::SetUp() {
    // Each part once it is there (the HUD builder sets the references after adding the component).
    if (engine::ui::RectTransform* root = RootContent.get(); root && !crosshairAlpha_) {
        InitSizeDelta = root->sizeDelta();
        InitialRotation = root->transform()->localRotation();
        crosshairAlpha_ = GroupOf(root);
    }
    if (engine::ui::RectTransform* hit = HitMarkerRoot.get(); hit && !hitAlpha_) {
        hitAlpha_ = GroupOf(hit);
        defaultHitSize = hit->sizeDelta();
        hitAlpha_->alpha = 0;
        for (engine::ui::Graphic* graphic : hit->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true))
            graphic->SetColor(HitMarkerColor);
    }
    if (!canvas_)
        for (engine::Transform* t = transform(); t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<engine::ui::Canvas>()) canvas_ = c;
}

void kx_Crosshair::Start() { SetUp(); }

void kx_Crosshair::OnEnable() {
    kx_CrosshairBase::OnEnable();
    SetUp();
    // Clears whatever alpha an earlier flash left on the marker.
    if (engine::ui::CanvasGroup* hit = hitAlpha_.get()) hit->alpha = 0;
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] {
        playerState = PlayerState::Idle;
        isAim = false;
    });
    kx_EventHandler::onLocalPlayerStateChanged.Add(this, [this](PlayerState, PlayerState to) { playerState = to; });
    kx_EventHandler::onPlayerDamaged.Add(this, kx_ListenerOrder::Hud, [this](const PlayerDamaged& hit) {
        // Several crosshairs may be listening; only the one Instance returns shows the hit.
        if (hit.byLocalPlayer && kx_CrosshairBase::Instance() == this) OnHit();
    });
    if (engine::ui::RectTransform* root = RootContent.get()) root->gameObject()->SetActive(ShowCrosshair());
}

void kx_Crosshair::OnDisable() {
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onLocalPlayerStateChanged.RemoveAll(this);
    kx_EventHandler::onPlayerDamaged.RemoveAll(this);
    kx_CrosshairBase::OnDisable();
}

// Can be null when neither shape is set, which is why OnFire and Reset carry fallback sizes.
kx_UCrosshairInfo* kx_Crosshair::CurrentShape() const {
    if (kx_UCrosshairInfo* current = m_currentCrosshair.get()) return current;
    return genericCrosshair.get();
}

bool kx_Crosshair::RootShown() const {
    const engine::ui::RectTransform* root = RootContent.get();
    return root && root->gameObject()->activeSelf();
}

engine::Vector2 kx_Crosshair::CrouchReduction() const {
    return playerState == PlayerState::Crouching ? engine::Vector2(OnCrouchReduce, OnCrouchReduce) : engine::Vector2(0, 0);
}

void kx_Crosshair::OnUpdate() {
    SetUp();
    const kx_UCrosshairInfo* shape = CurrentShape();
    if (shape && shape->isStatic) return;
    engine::ui::RectTransform* root = RootContent.get();
    if (!root) return;
    // Aiming uses the shape's own size and leaves out the weapon's extra. Otherwise a resting size
    // of 50 with an extra of 10 gives 60, or 52 while crouching with a reduction of 8.
    engine::Vector2 target = isAim && shape ? engine::Vector2(shape->OnAimScaleAmount, shape->OnAimScaleAmount)
                                            : InitSizeDelta + extraScale;
    target = target - CrouchReduction();
    const engine::Vector2 size = root->sizeDelta();
    // Covers a share of the remaining gap: at a ScaleLerp of 5, a 0.1 s frame closes half of it.
    // The clamp stops a long frame from overshooting. Unscaled time keeps the size moving when
    // game time is slowed.
    root->SetSizeDelta(size + (target - size) * Clamp01(engine::Time::unscaledDeltaTime() * ScaleLerp));
    if (engine::ui::CanvasGroup* group = crosshairAlpha_.get()) {
        const float to = isAim && m_allowFade && fadeOnAim ? 0.0f : 1.0f;
        group->alpha += (to - group->alpha) * Clamp01(engine::Time::deltaTime() * 10);
    }
}

void kx_Crosshair::Show(bool show) {
    if (Block) return;
    // With the crosshair turned off in the game data, requests to show and to hide are both
    // ignored; OnEnable applies the same setting to the root.
    if (!ShowCrosshair()) return;
    if (engine::ui::RectTransform* root = RootContent.get()) root->gameObject()->SetActive(show);
}

void kx_Crosshair::OnFire() {
    SetUp();
    engine::ui::RectTransform* root = RootContent.get();
    const kx_UCrosshairInfo* shape = CurrentShape();
    if (!root || (shape && shape->isStatic)) return;
    const float now = engine::Time::time();
    // lastTimeFire holds the earliest time of the next kick. A shot at 2.0 with a rate of 0.1
    // stores 2.1, so a shot at 2.05 does not kick.
    if (now < lastTimeFire) return;
    const float kick = shape ? shape->OnFireScaleAmount : 75.0f;
    root->SetSizeDelta(engine::Vector2(kick, kick) - CrouchReduction());
    lastTimeFire = now + OnFireScaleRate;
}

void kx_Crosshair::OnAim(bool aiming) {
    const kx_UCrosshairInfo* shape = CurrentShape();
    if (!RootContent || (shape && shape->isStatic)) return;
    isAim = aiming;
}

void kx_Crosshair::OnHit() {
    SetUp();
    if (!HitMarkerRoot) return;
    // A new hit replaces the running flash, so two coroutines never drive the marker's size
    // together.
    if (hitRunning_) StopCoroutine(hit_);
    hitRunning_ = false;
    if (!gameObject()->activeInHierarchy()) return;
    hit_ = StartCoroutine(HitMarker(engine::Ref<kx_Crosshair>(this)));
    hitRunning_ = true;
}

engine::Routine kx_Crosshair::HitMarker(engine::Ref<kx_Crosshair> self) {
    self->HitMarkerRoot->SetSizeDelta(self->defaultHitSize);
    const engine::Vector2 to(self->IncreaseAmount, self->IncreaseAmount);
    // The component or its marker may be destroyed while the routine waits for the next frame, so
    // both are checked again on each pass.
    for (float t = 0; self && self->HitMarkerRoot && t < self->Duration;) {
        t += engine::Time::unscaledDeltaTime();
        const float k = self->Duration > 0 ? t / self->Duration : 1.0f;
        const engine::Vector2 size = self->HitMarkerRoot->sizeDelta();
        // Each frame moves from the current size, not the starting one. From 10 towards 25, a
        // curve value of 0.2 gives 13, and 0.4 on the next frame gives 17.8.
        self->HitMarkerRoot->SetSizeDelta(size + (to - size) * Clamp01(self->hitScaleCurve.Evaluate(k)));
        if (engine::ui::CanvasGroup* alpha = self->hitAlpha_.get()) alpha->alpha = self->hitAlphaCurve.Evaluate(k);
        co_await engine::NextFrame();
    }
    if (self) self->hitRunning_ = false;
}

void kx_Crosshair::AllowFade(bool allow) { m_allowFade = allow; }

void kx_Crosshair::SetupCrosshairForWeapon(kx_Gun* gun) {
    if (!gun) return;
    // Only this overload changes the extra size; a call by type alone keeps the last gun's value.
    extraScale = engine::Vector2(gun->CrossHairScale, gun->CrossHairScale);
    SetupCrosshairForWeapon(gun->WeaponType());
}

void kx_Crosshair::SetupCrosshairForWeapon(GunType type) {
    // All shapes go off before one comes on, because entries may share a shape and a later
    // switch-off would hide the chosen one.
    for (WeaponCrosshair& entry : weaponCrosshairs)
        if (kx_UCrosshairInfo* shape = entry.crosshair.get()) shape->SetActive(false);
    for (WeaponCrosshair& entry : weaponCrosshairs) {
        if (entry.gunType != type || !entry.crosshair) continue;
        entry.crosshair->SetActive(true);
        m_currentCrosshair = entry.crosshair;
        // The generic shape may itself be the matching entry's, in which case it has to stay on.
        if (kx_UCrosshairInfo* generic = genericCrosshair.get(); generic && generic != entry.crosshair.get())
            generic->SetActive(false);
        return;
    }
    if (kx_UCrosshairInfo* generic = genericCrosshair.get()) generic->SetActive(true);
}

void kx_Crosshair::Reset() {
    const kx_UCrosshairInfo* shape = CurrentShape();
    const float normal = shape ? shape->NormalScaleAmount : 50.0f;
    if (engine::ui::RectTransform* root = RootContent.get()) {
        root->SetSizeDelta(engine::Vector2(normal, normal));
        root->transform()->SetLocalRotation(InitialRotation);
    }
}

}  // namespace Vantor
