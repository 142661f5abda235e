#pragma once
// Spawn selection: the player picks the spawn point on a map view before
// spawning. Installed as a spawn filter of the game manager, it takes the
// spawn over, flies the room camera back to its overview, shows an icon for
// each point the player's team may use and, once a point is picked, flies
// the camera down to it and creates the player there. Without a room camera
// (a headless run) the spawn goes on at once.

#include <string>
#include <vector>

#include "foundation/audio/kx_VirtualAudioController.h"
#include "foundation/events/kx_Event.h"
#include "match/spawn/selection/kx_SelectablePoint.h"
#include "match/spawn/selection/kx_SpawnSelectionSettings.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_RoomCameraBase;

class kx_SpawnSelection : public engine::Behaviour {
public:
    using SelectablePoint = Addons::SpawmSelection::kx_SelectableSpawnPoint;
    using PointUI = Addons::SpawmSelection::kx_SelectablePointUI;

    struct PendingSpawnData {
        std::string PlayerPrefab;
        Team PlayerTeam = Team::None;
        engine::Ref<kx_SpawnPointBase> SpawnPoint;
    };

    static kx_SpawnSelection* I();

    float cameraViewHeight = 200;  // editor marker only
    engine::Ref<engine::GameObject> content;
    std::string selectableUIPrefab;  // icon template: a kx_SelectablePointUI with a button
    engine::Ref<engine::Transform> selectablesPanel;
    engine::Ref<engine::GameObject> confirmSpawnUI;
    std::vector<engine::Ref<engine::GameObject>> spawnScreenObjects;
    Audio::kx_VirtualAudioController audioBank;
    std::vector<SelectablePoint> selectableSpawnPoints;
    std::vector<engine::Ref<PointUI>> pointIconsCached;
    PendingSpawnData pendingSpawn;
    float defaultRCameraFov = -1;
    engine::Quaternion origiRotation;
    engine::Vector3 originPosition;
    engine::Ref<kx_RoomCameraBase> roomCamera;
    bool firstSpawnDone = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The game manager's spawn filter: false takes the spawn over.
    bool SpawnFilter(const std::string& playerTemplate, const engine::Vector3& position,
                     const engine::Quaternion& rotation, Team team);
    void OpenSelector(Team team);
    // 0 nothing, 1 selected, 2 unselected.
    int OnPointSelected(PointUI* icon);
    void DoSpawn(kx_SpawnPointBase* point);
    // Bound to the confirm button.
    void ConfirmSpawn();
    void PlayBankClip(std::string_view name);
    // Every icon at its point's place on the screen of the rendering camera.
    void PlaceIcons();

    bool IsOpen() const { return content && content->activeSelf(); }

private:
    void BuildSelectables();
    void CreatePlayer(const engine::Vector3& position, const engine::Quaternion& rotation);
    static engine::Routine ReturnFlight(engine::Ref<kx_SpawnSelection> self, engine::Ref<kx_RoomCameraBase> camera,
                                        std::function<void()> callback);
    static engine::Routine SpawnFlight(engine::Ref<kx_SpawnSelection> self, engine::Ref<kx_RoomCameraBase> camera,
                                       engine::Ref<kx_SpawnPointBase> point);
    void EnqueueFilter();

    kx_ListenerId spawnListener_ = 0;
    bool enabledByData_ = false;
};

}  // namespace Vantor
