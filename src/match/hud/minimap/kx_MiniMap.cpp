/*
 * Drives a minimap made of a camera rig that follows a target and a UI panel that eases between a
 * small and a full-screen layout. Awake records the small layout and the starting rotation, then
 * builds the map plane and, on a global map, the target's icon. Each frame OnUpdate handles keys,
 * position, rotation, layout and icons in that order. ToggleSize and ChangeHeight mostly set goals
 * such as fullScreen_ and DefaultHeight, which UpdateLayout then approaches. While a position
 * callback is pending, SetPointMark answers it instead of placing a marker.
 */
#include "match/hud/minimap/kx_MiniMap.h"

#include <algorithm>
#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/hud/minimap/kx_MiniMapCompass.h"
#include "match/hud/minimap/kx_MiniMapData.h"
#include "match/hud/minimap/kx_MiniMapPlane.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
thread_local engine::Ref<kx_MiniMap> t_instance;
thread_local engine::Ref<engine::Camera> t_camera;

float Clamp01(float v) { return Mathf::Clamp01(v); }
// The factor is clamped, so a long frame lands on the goal instead of passing it: 0.2 s at rate 10
// gives 2, which counts as 1.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
}  // namespace

// No scene search happens here: the result is null until Awake has run, and the map that woke last
// wins.
kx_MiniMap* kx_MiniMap::Instance() { return t_instance.get(); }
engine::Camera* kx_MiniMap::MiniMapCamera() { return t_camera.get(); }

void kx_MiniMap::Awake() {
    kx_Behaviour::Awake();
    t_instance = this;
    // The panel's layout in the scene becomes the small layout. It has to be read before
    // UpdateLayout starts moving the panel, which later returns to these values.
    if (engine::ui::RectTransform* panel = MiniMapUIRoot.get()) {
        const Vector2 size = panel->sizeDelta();
        const Vector2 at = panel->anchoredPosition();
        MiniMapSize = {size.x, size.y, 0};
        MiniMapPosition = {at.x, at.y, 0};
        MiniMapRotation = panel->transform()->localEulerAngles();
    }
    t_camera = MinimapCamera;
    detectInputs_ = true;
    // UpdateLayout rewrites DynamicRotation every frame, so the configured choice is kept here to
    // be restored outside full screen.
    DefaultRotationMode = DynamicRotation;
    DeafultMapRot = transform()->eulerAngles();
    DefaultRotationCircle = useCompassRotation;
    if (engine::ui::Image* arrow = PlayerIcon.get()) {
        // Sprite and colour are applied before the global branch below, which copies them from the
        // arrow to the target's icon.
        arrow->SetSprite(PlayerIconSprite);
        arrow->SetColor(playerColor);
        PlayerIconTransform = arrow->rectTransform();
    }
    compass = GetComponent<kx_MiniMapCompass>();
    PlaceMainPoint();
    // An unnamed layer ends the set-up here, and the same flag keeps OnUpdate idle from then on.
    if (hasError_) return;
    CreateMapPlane();
    if (m_Mode == RenderMode::Mode3D) ConfigureCamera3D();
    if (m_MapType == MapType::Global) {
        // On a global map the target is drawn as an ordinary map item in place of the arrow, which
        // is hidden after its look is copied. The icon is 2 units wider than the arrow, so 20
        // becomes 22.
        if (engine::GameObject* target = m_Target.get()) {
            auto* item = target->AddComponent<kx_MiniMapItem>();
            if (engine::ui::Image* arrow = PlayerIcon.get()) {
                item->Icon = arrow->sprite();
                item->IconColor = arrow->color();
                item->Size = arrow->rectTransform()->sizeDelta().x + 2;
                arrow->gameObject()->SetActive(false);
            }
            item->Target = target->transform();
        }
    } else {
        // A local map starts at its closest zoom; a global one keeps the height it was configured
        // with.
        DefaultHeight = MinZoom;
    }
    // Started under a name so that ToggleSize can stop this fade by the same name.
    if (RootAlpha) StartCoroutine(StartFade(0), "StartFade");
    if (engine::GameObject* buttons = buttonsRoot.get()) buttons->SetActive(buttonsDisplay == MiniMapButtonsDisplay::Always);
}

void kx_MiniMap::PlaceMainPoint() {
    if (engine::LayerMask::LayerToName(MiniMapLayer).empty()) {
        engine::Debug::LogError("MiniMap Layer is null, please assign it in the inspector.");
        hasError_ = true;
        return;
    }
    // An empty prefab name just means no main point; unlike the missing layer it does not count as
    // an error.
    if (HoofdPuntPrefab.empty()) return;
    if (engine::GameObject* point = engine::Templates::Instantiate(HoofdPuntPrefab, transform()))
        if (auto* item = point->GetComponent<kx_MiniMapItem>()) {
            item->isHoofdPunt = true;
            item->Target = point->transform();
        }
}

// Builds the plane at most once. The early returns leave isPlanedCreated false, so SetMapTexture
// can try again after a picture map began without its texture.
void kx_MiniMap::CreateMapPlane() {
    if (isPlanedCreated) return;
    if (m_Type == RenderType::Picture && !MapTexture) {
        engine::Debug::LogError("Map Texture has not been assigned.");
        return;
    }
    // A real-time map needs the plane only to carry the area grid, so without a grid none is made.
    if (m_Type == RenderType::RealTime && !ShowAreaGrid) return;
    // The plane goes under the map panel, or under the rig when no panel is assigned. An unknown
    // template name yields no plane.
    const auto data = kx_MiniMapData::Load();
    engine::GameObject* plane = engine::Templates::Has(data->mapPlane)
                                    ? engine::Templates::Instantiate(data->mapPlane, MiniMapUIRoot ? MiniMapUIRoot->transform() : transform())
                                    : nullptr;
    if (!plane) return;
    isPlanedCreated = true;
    miniMapPlane = plane->GetComponent<kx_MiniMapPlane>();
    if (kx_MiniMapPlane* p = miniMapPlane.get()) {
        std::shared_ptr<engine::Texture> image = m_Type == RenderType::Picture
                                                     ? std::static_pointer_cast<engine::Texture>(MapTexture)
                                                     : std::static_pointer_cast<engine::Texture>(MapRenderTexture);
        p->SetUp(std::move(image), ShowAreaGrid, AreasSize, TintColor);
    }
}

// The view is chosen by rising priority: the current camera only if there is no main one, and the
// local player's own camera over both.
void kx_MiniMap::ConfigureCamera3D() {
    engine::Camera* view = engine::Camera::main();
    if (!view) view = engine::Camera::current();
    if (kx_GameManager* gm = kx_GameManager::Instance())
        if (engine::GameObject* local = gm->LocalPlayer.get())
            if (auto* hub = local->GetComponent<kx_PlayerReferences>())
                if (engine::Camera* own = hub->playerCamera.get()) view = own;
    if (!view) {
        engine::Debug::LogWarning("Not to have found a camera to configure,please assign this.");
        return;
    }
    if (engine::ui::Canvas* canvas = m_Canvas.get()) {
        canvas->worldCamera = view;
        // The canvas lies 0.1 in front of the camera, beyond the near plane of 0.015 set below; a
        // near plane farther out than 0.1 would clip it.
        canvas->planeDistance = 0.1f;
    }
    view->nearClipPlane = 0.015f;
}

float kx_MiniMap::RigHeading() const { return engine::EulerYaw(transform()->rotation()); }

void kx_MiniMap::OnUpdate() {
    if (hasError_ || !m_Target || !MiniMapCamera()) return;
    // Only the icons are throttled; the rig and the panel move every frame. With UpdateRate 5 the
    // icons refresh on frames 0, 5, 10 and so on. The first test also keeps a rate of 0 away from
    // the modulo.
    isUpdateFrame = UpdateRate <= 1 || engine::Time::frameCount() % UpdateRate == 0;
    UpdateKeys();
    UpdatePosition();
    UpdateRotation();
    UpdateLayout();
    if (isUpdateFrame) UpdateItems();
}

void kx_MiniMap::UpdateKeys() {
    // Keys are ignored on mobile, while input detection is off, and during chat, where typed
    // letters would otherwise toggle or zoom the map.
    if (isMobile || !detectInputs_) return;
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->isChating) return;
    if (engine::Input::GetKeyDown(ToogleKey)) ToggleSize();
    // This key raises DefaultHeight, which becomes the camera's orthographic size, so more of the
    // map comes into view. The other key lowers it and brings the map closer.
    if (engine::Input::GetKeyDown(DecreaseHeightKey) && DefaultHeight < MaxZoom) ChangeHeight(true);
    if (engine::Input::GetKeyDown(IncreaseHeightKey) && DefaultHeight > MinZoom) ChangeHeight(false);
}

// Only a local map moves its rig after the target; a global one stays put and just has its arrow
// and plane updated.
void kx_MiniMap::UpdatePosition() {
    engine::Transform* target = m_Target->transform();
    const Vector3 t = target->position();
    if (m_MapType == MapType::Local) {
        Vector3 goal = transform()->position();
        goal.x = t.x + DragOffset.x;
        if (!Ortographic2D) {
            goal.z = t.z + DragOffset.z;
            // The target's height counts twice, so the rig keeps its distance when the target
            // climbs. With MaxZoom 80, MinZoom 10 and the target at 3 the goal is 80 + 5 + 6 = 91,
            // which is 88 above it.
            goal.y = MaxZoom + MinZoom * 0.5f + 2 * t.y;
        } else {
            goal.y = t.y + DragOffset.y;
            // In 2D the rig keeps its distance along z instead: with the same zooms and the target
            // at z = 0 the goal is -85.
            goal.z = 2 * t.z - (MaxZoom + MinZoom * 0.5f);
        }
        transform()->SetPosition(Lerp(transform()->position(), goal, engine::Time::deltaTime() * 10));
    }
    if (engine::ui::RectTransform* arrow = PlayerIconTransform.get())
        if (engine::ui::RectTransform* root = IconsParent.get()) {
            // Viewport coordinates run from 0 to 1 from a corner, while the arrow is placed from
            // the centre. On a root 200 wide, 0.75 gives 150 - 100 = 50.
            const Vector3 v = MiniMapCamera()->WorldToViewportPoint(t);
            const Vector2 size = root->sizeDelta();
            arrow->SetAnchoredPosition({v.x * size.x - size.x / 2, v.y * size.y - size.y / 2});
        }
    if (trackPlayerHeight)
        if (kx_MiniMapPlane* plane = miniMapPlane.get()) plane->SetHeight(t.y);
}

void kx_MiniMap::UpdateRotation() {
    const float heading = engine::EulerYaw(m_Target->transform()->rotation());
    // The map is held at its starting angles and the arrow turns instead. The heading is negated
    // because positive z angles turn anticlockwise on screen: facing 90 degrees turns the arrow to
    // -90.
    if (!DynamicRotation || m_MapType == MapType::Global) {
        transform()->SetEulerAngles(DeafultMapRot);
        if (engine::ui::RectTransform* arrow = PlayerIconTransform.get()) {
            const float h = m_Mode == RenderMode::Mode3D ? m_Target->transform()->localEulerAngles().y : heading;
            arrow->transform()->SetLocalEulerAngles({0, 0, -h});
        }
        return;
    }
    // Only the yaw is replaced, so the rig's tilt and roll survive the turn.
    Vector3 euler = transform()->eulerAngles();
    euler.y = heading;
    if (SmoothRotation) {
        // The map itself turns with the target here, so the arrow points straight up.
        if (engine::ui::RectTransform* arrow = PlayerIconTransform.get()) arrow->transform()->SetLocalEulerAngles(Vector3::zero());
        transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), engine::Quaternion::Euler(euler),
                                                           engine::Time::smoothDeltaTime() * LerpRotation));
    } else {
        transform()->SetEulerAngles(euler);
    }
}

void kx_MiniMap::UpdateLayout() {
    // One factor serves size, position and rotation so that they move in step. Each frame covers
    // that share of the remaining way, so the panel slows down as it nears its goal.
    const float t = Clamp01(engine::Time::deltaTime() * LerpTransition);
    if (engine::ui::RectTransform* panel = MiniMapUIRoot.get()) {
        const Vector3 size = fullScreen_ ? FullMapSize : MiniMapSize;
        const Vector3 at = fullScreen_ ? FullMapPosition : MiniMapPosition;
        const Vector3 rot = fullScreen_ ? FullMapRotation : MiniMapRotation;
        const Vector2 s = panel->sizeDelta();
        const Vector2 p = panel->anchoredPosition();
        panel->SetSizeDelta({Mathf::Lerp(s.x, size.x, t), Mathf::Lerp(s.y, size.y, t)});
        panel->SetAnchoredPosition({Mathf::Lerp(p.x, at.x, t), Mathf::Lerp(p.y, at.y, t)});
        panel->transform()->SetLocalRotation(engine::Quaternion::Slerp(panel->transform()->localRotation(), engine::Quaternion::Euler(rot), t));
    }
    // Rewritten every frame, so a value set elsewhere lasts only until the next update; a lasting
    // change has to go to DefaultRotationMode.
    if (fullScreen_) {
        DynamicRotation = false;
    } else {
        DynamicRotation = DefaultRotationMode;
    }
    // The camera eases towards DefaultHeight at a rate of its own, so zooming stays smooth
    // whichever method changed the goal.
    if (engine::Camera* camera = MiniMapCamera())
        camera->orthographicSize =
            Mathf::Lerp(camera->orthographicSize, DefaultHeight, Clamp01(engine::Time::deltaTime() * LerpHeight));
}

void kx_MiniMap::UpdateItems() {
    for (std::size_t i = 0; i < miniMapItems.size();) {
        kx_MiniMapItem* item = miniMapItems[i].get();
        // A destroyed item is erased on the spot and the index stays put, because the next item
        // has moved into its place.
        if (!item) {
            miniMapItems.erase(miniMapItems.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An item is refreshed only when it is complete and visible; an incomplete one stays in
        // the list and is tried again on the next pass.
        if (item->Target && item->MiniMap && item->GraphicRect && item->isVisible) item->IconControl();
        ++i;
    }
}

// `fullScreen` matters only in the FullScreenOnly mode; the other two modes override it.
void kx_MiniMap::SetButtons(bool fullScreen) {
    engine::GameObject* buttons = buttonsRoot.get();
    if (!buttons) return;
    switch (buttonsDisplay) {
        case MiniMapButtonsDisplay::Always: buttons->SetActive(true); break;
        case MiniMapButtonsDisplay::FullScreenOnly: buttons->SetActive(fullScreen); break;
        case MiniMapButtonsDisplay::Never: buttons->SetActive(false); break;
    }
}

void kx_MiniMap::SetCircular(bool on) { useCompassRotation = on; }

void kx_MiniMap::ToggleSize() {
    fullScreen_ = !fullScreen_;
    // Full screen frees the cursor so that the map can be used with it; closing locks it again.
    kx_UtilityHelper::LockCursor(!fullScreen_);
    if (FadeOnFullScreen && RootAlpha) {
        // The earlier fade is stopped first, or two coroutines would write the same alpha.
        StopCoroutine("StartFade");
        StartCoroutine(StartFade(0.35f), "StartFade");
    }
    if (fullScreen_) {
        // Full screen shows a local map at its widest, and closing goes back to MinZoom rather
        // than to the zoom used before. A global map keeps its height.
        if (m_MapType == MapType::Local) DefaultHeight = MaxZoom;
        SetCircular(false);
        // The map stops turning and faces north.
        DynamicRotation = false;
        transform()->SetEulerAngles(DeafultMapRot);
    } else {
        if (m_MapType == MapType::Local) DefaultHeight = MinZoom;
        SetCircular(DefaultRotationCircle);
    }
    if (kx_MaskHelper* mask = _maskHelper.get()) mask->OnChange(fullScreen_);
    if (engine::GameObject* m = message.get()) m->SetActive(fullScreen_);
    if (ResetOffSetOnChange) GoToTarget();
    // The animators read 1 as open and 2 as closed.
    const int state = fullScreen_ ? 1 : 2;
    if (ShowLevelName)
        if (engine::Animator* banner = BottonAnimator.get()) banner->SetInteger("state", state);
    if (ShowPanelInfo)
        if (engine::Animator* info = PanelInfoAnimator.get()) info->SetInteger("show", state);
    if (buttonsDisplay == MiniMapButtonsDisplay::FullScreenOnly) SetButtons(fullScreen_);
}

// Moves the goal by one step and stops at the limit: 78 plus 5 with MaxZoom 80 gives 80. The new
// goal is saved to the player preferences on each call.
void kx_MiniMap::ChangeHeight(bool increase) {
    if (m_MapType == MapType::Global) return;
    if (increase) DefaultHeight = std::min(DefaultHeight + static_cast<float>(scrollSensitivity), MaxZoom);
    else DefaultHeight = std::max(DefaultHeight - static_cast<float>(scrollSensitivity), MinZoom);
    engine::PlayerPrefs::SetFloat(MMHeightKey, DefaultHeight);
}

void kx_MiniMap::SetDragPosition(const Vector2& delta) {
    if (!CanDragMiniMap || (DragOnlyOnFullScreen && !fullScreen_)) return;
    // The offset moves against the drag, so the map seems to follow the pointer. Screen y maps to
    // world z. From 0, a drag of 10 at speed 0.5 gives -5, and the limit applies equally in both
    // directions.
    DragOffset.x = Mathf::Clamp(DragOffset.x - delta.x * DragMovementSpeed.x, -MaxOffSetPosition.x, MaxOffSetPosition.x);
    DragOffset.z = Mathf::Clamp(DragOffset.z - delta.y * DragMovementSpeed.y, -MaxOffSetPosition.y, MaxOffSetPosition.y);
}

void kx_MiniMap::GoToTarget() {
    // Stopping by name first keeps a second request from running two resets side by side.
    StopCoroutine("ResetOffset");
    StartCoroutine(ResetOffset(), "ResetOffset");
}

engine::Routine kx_MiniMap::ResetOffset() {
    // Easing takes a share of the rest each frame and would never quite reach zero, so below 0.2
    // the loop ends and the offset is set to exactly zero.
    while (DragOffset.magnitude() > 0.2f) {
        DragOffset = Lerp(DragOffset, Vector3::zero(), engine::Time::deltaTime() * LerpTransition);
        co_await engine::NextFrame();
    }
    DragOffset = Vector3::zero();
}

// The map turns invisible at once, waits out the delay and then brightens over one second to
// MiniMapOpacity, not to 1.
engine::Routine kx_MiniMap::StartFade(float delay) {
    engine::ui::CanvasGroup* group = RootAlpha.get();
    if (!group) co_return;
    group->alpha = 0;
    isAlphaComplete = false;
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    float a = 0;
    while (a < 1) {
        a += engine::Time::deltaTime();
        // The group is fetched again each frame because it may be destroyed during the wait. The
        // clamp catches the last step, where 0.99 plus 0.02 would exceed full strength.
        if ((group = RootAlpha.get())) group->alpha = Clamp01(a) * MiniMapOpacity;
        co_await engine::NextFrame();
    }
    isAlphaComplete = true;
}

// Holds a single callback: a second request replaces the first without calling it. The size is
// toggled only if the map is small, since toggling an open map would close it.
void kx_MiniMap::OpenFullScreenAndWaitForIndication(std::function<void(const Vector3&)> callback) {
    if (engine::GameObject* m = message.get()) m->SetActive(true);
    if (!fullScreen_) ToggleSize();
    if (kx_MaskHelper* mask = _maskHelper.get()) mask->OnChange(true);
    onPositionSelectect = std::move(callback);
    if (buttonsDisplay == MiniMapButtonsDisplay::FullScreenOnly) SetButtons(true);
}

void kx_MiniMap::SetPointMark(const Vector3& position) {
    if (onPositionSelectect) {
        // The callback runs from a copy because it may itself lead to CancelWaiterForIndication,
        // which clears the member while the function is still running.
        auto callback = onPositionSelectect;
        callback(position);
        CancelWaiterForIndication();
        return;
    }
    // Without multiple marks the old one goes first, even when no new mark may follow. With
    // multiple marks mapPointer remembers only the latest.
    if (!AllowMultipleMarks)
        if (engine::GameObject* pointer = mapPointer.get()) engine::Destroy(pointer);
    if (!AllowMapMarks || MapPointerPrefab.empty()) return;
    mapPointer = engine::Templates::Instantiate(MapPointerPrefab, position, engine::Quaternion::identity());
}

// Ends the wait both after an answer and on a cancel: the map closes, the callback is dropped
// without being called, and the view glides back to the target.
void kx_MiniMap::CancelWaiterForIndication() {
    if (fullScreen_) ToggleSize();
    if (kx_MaskHelper* mask = _maskHelper.get()) mask->OnChange(false);
    onPositionSelectect = nullptr;
    detectInputs_ = true;
    SetCircular(DefaultRotationCircle);
    SetButtons(false);
    GoToTarget();
}

void kx_MiniMap::DoHitEffect() {
    engine::Animator* animator = HitEffectAnimator.get();
    if (!animator) {
        engine::Debug::LogWarning("Please assign Hit animator for play effect!");
        return;
    }
    animator->speed = HitEffectSpeed;
    // Playing from time 0 restarts the effect, so a hit during a running effect shows again from
    // the beginning.
    animator->Play("HitEffect", 0, 0);
}

// Null and already listed items are ignored, so registering twice does not make an icon update
// twice.
void kx_MiniMap::RegisterItem(kx_MiniMapItem* item) {
    if (!item) return;
    for (const auto& i : miniMapItems)
        if (i.get() == item) return;
    miniMapItems.emplace_back(item);
}

// Also sweeps out entries whose item was destroyed, and keeps the order of the rest. An item that
// is not listed is no error.
void kx_MiniMap::RemoveItem(kx_MiniMapItem* item) {
    miniMapItems.erase(std::remove_if(miniMapItems.begin(), miniMapItems.end(),
                                      [item](const auto& i) { return !i || i.get() == item; }),
                       miniMapItems.end());
}

void kx_MiniMap::SetMapTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (m_Type != RenderType::Picture) {
        engine::Debug::Log("You only can set texture in Picture Mode");
        return;
    }
    MapTexture = std::move(texture);
    // An existing plane is given the new picture; otherwise it is built now, which covers a map
    // that started without a texture.
    if (kx_MiniMapPlane* plane = miniMapPlane.get()) plane->SetUp(MapTexture, ShowAreaGrid, AreasSize, TintColor);
    else CreateMapPlane();
}

}  // namespace Vantor
