/*
 * Draws a floating plate from a distance that is measured apart from the drawing. Awake gathers
 * the health manager, style and transform, the slow update refreshes the distance to the rendered
 * camera, and OnGUI projects the anchor to the screen and chooses between the name and the far
 * icon. OnGUI can therefore work with a slightly old distance. Once the round end sets isFinish,
 * nothing after Awake clears it and the plate stays undrawn.
 */
#include "match/hud/nameplates/kx_NamePlateDrawer.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/nameplates/kx_NamePlateStyle.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/app/Display.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

namespace {
engine::Camera* RenderingCamera() {
    kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->CameraRendered() : nullptr;
}
}  // namespace

void kx_NamePlateDrawer::Awake() {
    kx_NamePlateBase::Awake();
    if (!healthManager) healthManager = GetComponent<kx_PlayerHealthManagerBase>();
    if (const kx_GameData* data = kx_GameData::Instance()) ShowHealthBar = data->ShowTeamMateHealthBar;
    const kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    // A plate that wakes after time is up starts finished, since it may not be there to hear the
    // round end event.
    isFinish = timer && timer->IsTimeUp();
    // Must come before MeasureDistance, which reads myTransform.
    myTransform = transform();
    if (!StylePresent) StylePresent = kx_NamePlateStyle::Load();
    MeasureDistance();
}

void kx_NamePlateDrawer::OnEnable() {
    kx_NamePlateBase::OnEnable();
    kx_EventHandler::onRoundEnd.Add(this, [this] { OnGameFinish(); });
}

void kx_NamePlateDrawer::OnDisable() {
    kx_EventHandler::onRoundEnd.RemoveAll(this);
    kx_NamePlateBase::OnDisable();
}

void kx_NamePlateDrawer::MeasureDistance() {
    engine::Camera* camera = RenderingCamera();
    engine::Transform* own = myTransform.get();
    // Without a camera or transform the last distance stays; the initial 0 counts as near.
    if (camera && own) distance = kx_UtilityHelper::Distance(own->position(), camera->transform()->position());
}

void kx_NamePlateDrawer::OnSlowUpdate() { MeasureDistance(); }

void kx_NamePlateDrawer::OnGUI() {
    if (BlockDraw) return;
    engine::Camera* camera = RenderingCamera();
    if (!camera || isFinish || kx_PauseMenuBase::IsMenuOpen() || !StylePresent) return;
    const kx_NamePlateStyle& style = *StylePresent;

    const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    const bool spectating = spectator && spectator->isActive();
    if (spectating) hideDistance = kSpectatorHideDistance;

    engine::Transform* anchor = positionReference ? positionReference.get() : transform();
    screenPoint = camera->WorldToScreenPoint(anchor->position());
    // A point behind the camera still projects to screen coordinates, so without this test a plate
    // would show for a player behind the viewer.
    if (screenPoint.z <= 0) return;
    screenHeight = static_cast<float>(engine::Screen::height());

    if (distance < hideDistance) {
        // Lifts the plate by 1 to 12 pixels times distanceModifier: at distance 5 the lift is 4.9,
        // at 0.5 it is held at 1, and beyond 12.1 it stays 12.
        screenPoint.y += engine::Mathf::Clamp(distance - 0.1f, 1.0f, 12.0f) * distanceModifier;
        // Screen points count upwards from the bottom but GUI rectangles downwards from the top:
        // on a 1080 high screen, y 700 becomes 380.
        const float top = screenHeight - screenPoint.y;
        engine::GUI::Label(engine::Rect(screenPoint.x - 5, top - (ShowHealthBar ? 15.0f : 10.0f), 10, 11),
                           engine::GUIContent(m_playerName), style.style());
        if (ShowHealthBar || spectating) {
            const std::shared_ptr<engine::Texture> bar = style.HealthBarTextureAsset();
            engine::GUI::SetColor(style.HealthBackColor);
            engine::GUI::DrawTexture(engine::Rect(screenPoint.x - 50, top + 5, 100, style.HealthBarThickness), bar);
            kx_PlayerHealthManagerBase* health = healthManager.get();
            // One pixel per health point, so 40 health covers 40 of the 100 pixel background;
            // without a health manager the bar is empty.
            const float width = health ? static_cast<float>(health->GetHealth()) : 0.0f;
            engine::GUI::SetColor(style.HealthBarColor);
            engine::GUI::DrawTexture(engine::Rect(screenPoint.x - 50, top + 5, width, style.HealthBarThickness), bar);
            // The GUI colour persists between calls, so later drawing would keep the bar's tint
            // without this.
            engine::GUI::SetColor(engine::Color::white());
        }
        return;
    }
    const float size = style.IndicatorIconSize;
    engine::GUI::DrawTexture(engine::Rect(screenPoint.x - size / 2, screenHeight - screenPoint.y - size / 2, size, size),
                             std::shared_ptr<engine::Texture>(style.IndicatorIconTexture()));
}

}  // namespace Vantor
