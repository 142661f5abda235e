/*
 * Holds back a player's spawn until a spawn point is chosen from icons laid over the scene. A
 * filter given to the game manager stores the request in pendingSpawn and turns the room camera
 * back to its resting rotation while the icons open. A click then leads to DoSpawn, directly or
 * through ConfirmSpawn, and the player is created at once or after a camera flight to the spot.
 * The flights run as coroutines on the room camera, so a new one can stop those before it.
 */
#include "match/spawn/selection/kx_SpawnSelection.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_KillCamBase.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;
using Settings = Addons::SpawmSelection::kx_SpawnSelectionSettings;

namespace {
thread_local engine::Ref<kx_SpawnSelection> t_instance;

float RuntimeFov() {
    kx_GameData* data = kx_GameData::Instance();
    return data ? data->RuntimeSettings().GetFloat("FOV", 60) : 60;
}
}  // namespace

kx_SpawnSelection* kx_SpawnSelection::I() { return FindCachedInScene(t_instance); }

void kx_SpawnSelection::Start() {
    const kx_GameData* data = kx_GameData::Instance();
    // The spawn listener is added in OnEnable whatever the data says, so this flag also has to
    // keep it quiet when the feature is off.
    enabledByData_ = data && data->enableSpawnSelection;
    if (!enabledByData_) return;
    if (content) content->SetActive(false);
    // Covers the first spawn; in EverySpawn mode the spawn listener adds a filter after each local
    // spawn for the one that follows.
    EnqueueFilter();
    roomCamera = kx_RoomCameraBase::Instance();
    if (roomCamera) {
        // Taken before a flight has moved the camera, because ReturnFlight turns back to this
        // rotation and field of view.
        origiRotation = roomCamera->transform()->rotation();
        originPosition = roomCamera->transform()->position();
        if (engine::Camera* camera = roomCamera->GetCamera()) defaultRCameraFov = camera->fieldOfView;
    }
    if (confirmSpawnUI) confirmSpawnUI->SetActive(false);
    audioBank.Initialized(transform());
}

void kx_SpawnSelection::OnEnable() {
    spawnListener_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] {
        if (enabledByData_ && Settings::Instance()->showSpawnSelection == Settings::ShowSpawnSelectionMode::EverySpawn)
            EnqueueFilter();
    });
}

void kx_SpawnSelection::OnDisable() { kx_EventHandler::onLocalPlayerSpawn.Remove(spawnListener_); }

void kx_SpawnSelection::EnqueueFilter() {
    // The game manager can hold the filter longer than this object lives. The filter therefore
    // keeps a reference it can test, and lets the spawn go ahead once the object is gone.
    engine::Ref<kx_SpawnSelection> self(this);
    kx_GameManager::AddSpawnFilter([self](const std::string& t, const Vector3& p, const Quaternion& r, Team team) {
        return self ? self->SpawnFilter(t, p, r, team) : true;
    });
}

// False holds the spawn back and true lets it go on. The offered position and rotation are
// ignored, since the chosen point supplies its own.
bool kx_SpawnSelection::SpawnFilter(const std::string& playerTemplate, const Vector3&, const Quaternion&, Team team) {
    if (!roomCamera) return true;  // nothing to show the map with: spawn at once
    // The whole request is replaced, so a point picked for an earlier spawn does not carry over.
    // CreatePlayer reads the template and team from here later.
    pendingSpawn = PendingSpawnData{playerTemplate, team, nullptr};
    roomCamera->BlockSelfMovement = true;
    engine::Ref<kx_SpawnSelection> self(this);
    // With the room camera already showing, the icons can open while it turns. Otherwise it first
    // takes over the pose of the camera rendered now, so the picture does not jump, and the icons
    // wait for the end of the turn.
    if (roomCamera->gameObject()->activeInHierarchy()) {
        roomCamera->StartCoroutine(ReturnFlight(self, roomCamera, nullptr));
        OpenSelector(team);
    } else {
        if (kx_GameManager* manager = kx_GameManager::Instance())
            if (engine::Camera* rendered = manager->CameraRendered())
                roomCamera->transform()->SetPositionAndRotation(rendered->transform()->position(),
                                                                rendered->transform()->rotation());
        if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
        // The camera object carries the flight, so it has to be active before the coroutine is
        // started on it.
        roomCamera->SetActive(true);
        roomCamera->StartCoroutine(ReturnFlight(self, roomCamera, [self, team] {
            if (self) self->OpenSelector(team);
        }));
    }
    return false;
}

// Takes references by value and tests them after each wait, as this object or the camera can be
// destroyed between two frames.
engine::Routine kx_SpawnSelection::ReturnFlight(engine::Ref<kx_SpawnSelection> self,
                                                engine::Ref<kx_RoomCameraBase> camera,
                                                std::function<void()> callback) {
    const auto settings = Settings::Instance();
    const Quaternion start = camera->transform()->localRotation();
    float t = 0;
    while (t < 1) {
        if (!self || !camera) co_return;
        // The turn takes 65% of the transition duration: for 2 seconds and a time scale of 1, that
        // is 1.3 seconds.
        t += engine::Time::deltaTime() * engine::Time::timeScale() / (settings->cameraTransitionDuration * 0.65f);
        const float a = settings->PositionAt(t);
        camera->transform()->SetLocalRotation(Quaternion::Slerp(start, self->origiRotation, a));
        // Closes a share of the gap that is left, not of the first gap: from 80 towards 60, a
        // value of 0.5 gives 70, and the same value again gives 65. A default that is not above 0
        // counts as unknown and leaves the field of view alone.
        if (engine::Camera* c = camera->GetCamera(); c && self->defaultRCameraFov > 0)
            c->fieldOfView += engine::Mathf::Clamp01(a) * (self->defaultRCameraFov - c->fieldOfView);
        // The icons sit at screen positions, so they have to be moved again whenever the camera
        // turns.
        self->PlaceIcons();
        co_await engine::NextFrame();
    }
    if (!self || !camera) co_return;
    // Sets the exact end, whatever the curve gave on the last step.
    camera->transform()->SetLocalRotation(self->origiRotation);
    if (engine::Camera* c = camera->GetCamera(); c && self->defaultRCameraFov > 0) c->fieldOfView = self->defaultRCameraFov;
    // The callback may open the selector and build the icons, so it comes before the last
    // placement, which then covers the new ones too.
    if (callback) callback();
    self->PlaceIcons();
}

void kx_SpawnSelection::BuildSelectables() {
    // Icons are built once and reused by later openings; only an empty list leads to another
    // search.
    if (!selectableSpawnPoints.empty()) return;
    const auto points = engine::FindObjectsOfType<kx_SpawnPointBase>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        SelectablePoint entry;
        entry.SpawnPoint = points[i];
        entry.selectableFilter = points[i]->gameObject()->GetComponent<Addons::SpawmSelection::kx_SelectablePointFilter>();
        // Without a prefab, or without the icon component on it, the point is still listed but has
        // no icon, and the loops over the list skip it.
        engine::GameObject* iconObject =
            selectableUIPrefab.empty() ? nullptr
                                       : engine::Templates::Instantiate(selectableUIPrefab, selectablesPanel.get(), false);
        PointUI* icon = iconObject ? iconObject->GetComponent<PointUI>() : nullptr;
        if (icon) {
            iconObject->SetName("P" + std::to_string(i + 1));
            entry.selectablePointUI = icon;
            if (const auto* filter = entry.selectableFilter.get()) {
                if (!filter->CustomName.empty() && icon->nameText) icon->nameText->SetText(filter->CustomName);
                if (filter->CustomShape && icon->shapeImg) icon->shapeImg->SetSprite(filter->CustomShape);
                // A colour of four zeros is the filter's default and means not set, so the
                // prefab's own colour stays.
                const engine::Color none{0, 0, 0, 0};
                if (icon->nameText && !(filter->CustomNameColor == none)) icon->nameText->SetColor(filter->CustomNameColor);
                if (icon->shapeImg) {
                    // The team colour wins over a custom shape colour when both are given.
                    if (filter->UseTeamColorForShape)
                        icon->shapeImg->SetColor(kx_Extensions::GetTeamColor(points[i]->team, 1));
                    else if (!(filter->CustomShapeColor == none))
                        icon->shapeImg->SetColor(filter->CustomShapeColor);
                }
                if (auto* rect = engine::ui::RectTransform::Of(iconObject))
                    rect->SetSizeDelta(rect->sizeDelta() * filter->IconSizeMultiplier);
            }
            pointIconsCached.emplace_back(icon);
        }
        selectableSpawnPoints.push_back(entry);
        // Copied once the entry is complete, because OnPointSelected finds the spawn point through
        // the icon's PointData.
        if (icon) icon->PointData = selectableSpawnPoints.back();
    }
}

void kx_SpawnSelection::PlaceIcons() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // The current camera is used only when there is no game manager. A manager that renders no
    // camera leaves the icons where they are.
    engine::Camera* camera = manager ? manager->CameraRendered() : engine::Camera::current();
    if (!camera) return;
    for (const SelectablePoint& entry : selectableSpawnPoints) {
        if (!entry.SpawnPoint || !entry.selectablePointUI) continue;
        const Vector3 screen = camera->WorldToScreenPoint(entry.SpawnPoint->transform()->position());
        entry.selectablePointUI->transform()->SetPosition(Vector3(screen.x, screen.y, 0));
    }
}

void kx_SpawnSelection::OpenSelector(Team team) {
    BuildSelectables();
    for (const SelectablePoint& entry : selectableSpawnPoints) {
        if (!entry.selectablePointUI || !entry.SpawnPoint) continue;
        // Team All sees the icons of all points. Another team sees just its own, so points marked
        // All stay hidden from it.
        entry.selectablePointUI->gameObject()->SetActive(team == Team::All || team == entry.SpawnPoint->team);
        entry.selectablePointUI->SetSelected(false);
    }
    if (content) content->SetActive(true);
    for (const auto& object : spawnScreenObjects)
        if (object) object->SetActive(true);
    // The cursor is needed for clicking the icons; the block set with it lasts until DoSpawn
    // clears it.
    kx_UtilityHelper::LockCursor(false);
    kx_UtilityHelper::BlockCursorForUser = true;
    engine::Ref<kx_SpawnSelection> self(this);
    // Freshly built icons have no place on the screen yet, and this later placement does not
    // depend on a flight still running.
    kx_Extensions::InvokeAfter(this, 0.5f, [self] {
        if (self) self->PlaceIcons();
    });
}

int kx_SpawnSelection::OnPointSelected(PointUI* icon) {
    if (!icon || !icon->PointData.SpawnPoint) return 0;
    kx_SpawnPointBase* point = icon->PointData.SpawnPoint.get();
    // In this mode the click is the whole choice: the spawn starts without a confirm step, and 0
    // tells the icon not to highlight itself.
    if (Settings::Instance()->pointClickAction == Settings::PointClickAction::ClickToSpawn) {
        DoSpawn(point);
        return 0;
    }
    // A second click on the picked point takes the pick back and hides the confirm button.
    if (pendingSpawn.SpawnPoint.get() == point) {
        pendingSpawn.SpawnPoint = nullptr;
        if (confirmSpawnUI) confirmSpawnUI->SetActive(false);
        return 2;
    }
    // Clears the highlight of the earlier pick; the clicked icon lights itself on the returned 1.
    for (const auto& other : pointIconsCached)
        if (other) other->SetSelected(false);
    pendingSpawn.SpawnPoint = point;
    if (confirmSpawnUI) confirmSpawnUI->SetActive(true);
    return 1;
}

void kx_SpawnSelection::ConfirmSpawn() {
    // Uses the point that OnPointSelected left in pendingSpawn; DoSpawn returns at once when there
    // is none.
    DoSpawn(pendingSpawn.SpawnPoint.get());
    if (confirmSpawnUI) confirmSpawnUI->SetActive(false);
    PlayBankClip("spawn");
    firstSpawnDone = true;
}

void kx_SpawnSelection::DoSpawn(kx_SpawnPointBase* point) {
    if (!point) return;
    kx_UtilityHelper::BlockCursorForUser = false;
    if (content) content->SetActive(false);
    for (const auto& object : spawnScreenObjects)
        if (object) object->SetActive(false);
    // Already set after a confirmed pick, but a click that spawns directly has not stored its
    // point before.
    pendingSpawn.SpawnPoint = point;
    if (Settings::Instance()->spawnCameraTransition && roomCamera) {
        // A return flight may still be turning the camera, and two flights would set its pose
        // against each other in each frame.
        roomCamera->StopAllCoroutines();
        roomCamera->StartCoroutine(SpawnFlight(engine::Ref<kx_SpawnSelection>(this), roomCamera, point));
        return;
    }
    Vector3 position;
    Quaternion rotation;
    point->GetSpawnPosition(position, rotation);
    CreatePlayer(position, rotation);
}

// Moves the camera to the spawn spot and creates the player only on arrival. If this object or the
// camera is destroyed on the way, the flight ends without a player.
engine::Routine kx_SpawnSelection::SpawnFlight(engine::Ref<kx_SpawnSelection> self,
                                               engine::Ref<kx_RoomCameraBase> camera,
                                               engine::Ref<kx_SpawnPointBase> point) {
    const auto settings = Settings::Instance();
    engine::Camera* c = camera->GetCamera();
    const float startFov = c ? c->fieldOfView : 60;
    // -1 marks a default that was not read at the start; the present value takes its place and
    // gives later return flights a target.
    if (self->defaultRCameraFov == -1) self->defaultRCameraFov = startFov;
    const float targetFov = RuntimeFov();
    Vector3 spawnPosition;
    Quaternion spawnRotation;
    // Asked for once and kept to the end. A point can give a random spot on each call, so a second
    // call could put the player away from where the camera lands.
    point->GetSpawnPosition(spawnPosition, spawnRotation);
    const Vector3 target = spawnPosition + Vector3::up() * 1.7f;
    const Vector3 start = camera->transform()->position();
    const Quaternion startRotation = camera->transform()->rotation();
    float t = 0;
    while (t < 1) {
        // t grows by the share of the duration that has passed: at 2 seconds, a frame of 0.1
        // seconds adds 0.05.
        t += engine::Time::deltaTime() / settings->cameraTransitionDuration;
        // Move and turn follow separate curves over the same t. The move is clamped to 0 to 1, so
        // neither the position nor the field of view overshoots its target.
        const float a = engine::Mathf::Clamp01(settings->PositionAt(t));
        const float b = settings->RotationAt(t);
        camera->transform()->SetPositionAndRotation(start + (target - start) * a,
                                                    Quaternion::Slerp(startRotation, spawnRotation, b));
        if (c) c->fieldOfView = startFov + a * (targetFov - startFov);
        co_await engine::NextFrame();
        if (!self || !camera) co_return;
    }
    camera->transform()->SetPositionAndRotation(target, spawnRotation);
    self->CreatePlayer(spawnPosition, spawnRotation);
}

// Position and rotation come from the chosen point, template and team from the request SpawnFilter
// held back. The spawn is reported only when the manager did create the player.
void kx_SpawnSelection::CreatePlayer(const Vector3& position, const Quaternion& rotation) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    if (manager->InstancePlayer(pendingSpawn.PlayerPrefab, position, rotation, pendingSpawn.PlayerTeam))
        kx_GameManager::OnPostSpawn(true);
}

void kx_SpawnSelection::PlayBankClip(std::string_view name) { audioBank.PlayClip(name); }

}  // namespace Vantor
