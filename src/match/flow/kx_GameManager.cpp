#include "match/flow/kx_GameManager.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "modes/IGameMode.h"
#include "platform/render/Camera.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_GameManager> t_instance;
}

thread_local int kx_GameManager::LocalPlayerViewID = -1;
thread_local int kx_GameManager::SuicideCount = 0;
thread_local bool kx_GameManager::Joined = false;

kx_GameManager* kx_GameManager::Instance() { return FindCachedInScene(t_instance); }

void kx_GameManager::Awake() {
    kx_NetworkHelper::Awake();
    Joined = false;
    SuicideCount = 0;
    LocalActor->isRealPlayer = true;
    LocalActor->Name = kx_RoomNetwork::NickName();
}

void kx_GameManager::OnEnable() {
    kx_NetworkHelper::OnEnable();
    m_actorListener = kx_EventHandler::onRemoteActorChange.Add(
        this, [this](const kx_EventHandler::PlayerChangeData& data) { OnRemoteActorChange(data); });
}

void kx_GameManager::OnDisable() {
    kx_EventHandler::onRemoteActorChange.Remove(m_actorListener);
    kx_NetworkHelper::OnDisable();
}

IGameMode* kx_GameManager::GameModeLogic() const { return dynamic_cast<IGameMode*>(m_gameMode.get()); }

void kx_GameManager::SetGameModeLogic(engine::Component* mode) { m_gameMode = mode; }

bool kx_GameManager::SpawnPlayer(Team playerTeam) {
    if (LocalPlayer) kx_RoomNetwork::Destroy(LocalPlayer.get());
    if (GameFinish) return false;
    kx_Extensions::SetPlayerTeam(kx_RoomNetwork::LocalPlayer(), playerTeam);
    kx_Vantor::LocalPlayer::Team = playerTeam;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return false;
    const std::string& name = playerTeam == Team::Team2 ? data->Player2 : data->Player1;
    return InstancePlayer(name, engine::Vector3{}, engine::Quaternion::identity(), playerTeam);
}

bool kx_GameManager::InstancePlayer(const std::string& templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, Team team) {
    if (!kx_RoomNetwork::InRoom()) return false;
    LastInstancedPlayerPrefabName = templateName;
    engine::net::NetArray data{engine::net::NetValue::FromEnum(team, kTeamNetTypeId)};
    engine::GameObject* player = engine::net::Network().Instantiate(templateName, position, rotation, 0, data);
    if (!player) return false;
    LocalPlayer = player;
    LocalPlayerReferences = player->GetComponent<kx_PlayerReferences>();
    LocalActor->Actor = player->transform();
    LocalActor->SetActorView(player->GetComponent<engine::net::NetworkView>());
    LocalActor->Team = team;
    kx_Vantor::LocalPlayer::VantorActor = LocalActor;
    if (!Joined) engine::Debug::Log("Spawned with the player prefab: " + templateName);
    Joined = true;
    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    return true;
}

void kx_GameManager::RespawnLocalPlayerAfter(float respawnTime, bool /*doFadeIn*/) {
    if (respawnTime < 0) {
        const kx_GameData* data = kx_GameData::Instance();
        respawnTime = data ? data->PlayerRespawnTime : 5.0f;
    }
    auto routine = [](kx_GameManager* self, float t) -> engine::Routine {
        co_await engine::WaitForSeconds(2 * t);
        co_await engine::WaitForSeconds(t);
        self->SpawnPlayer(kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer()));
    };
    StartCoroutine(routine(this, respawnTime / 3));
}

void kx_GameManager::OnLocalPlayerKill() {
    if (IGameMode* mode = GameModeLogic()) mode->OnLocalPlayerKill();
}

std::shared_ptr<VantorPlayer> kx_GameManager::GetVantorActor(int viewID) const {
    if (LocalActor && LocalActor->ActorView() && LocalActor->ActorView()->viewId() == viewID) return LocalActor;
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->ActorView()->viewId() == viewID) return r;
    return nullptr;
}

std::shared_ptr<VantorPlayer> kx_GameManager::GetVantorPlayer(const std::string& nickName) const {
    for (const auto& r : OthersActorsInScene)
        if (r && r->Name == nickName) return r;
    if (nickName == kx_RoomNetwork::NickName()) return LocalActor;
    return nullptr;
}

engine::Transform* kx_GameManager::FindActor(int viewID) const {
    for (const auto& r : OthersActorsInScene)
        if (r && r->ActorView() && r->ActorView()->viewId() == viewID) return r->Actor.get();
    if (engine::GameObject* local = LocalPlayer.get()) {
        auto* view = local->GetComponent<engine::net::NetworkView>();
        if (view && view->viewId() == viewID) return local->transform();
    }
    return nullptr;
}

void kx_GameManager::RegisterVantorPlayer(const std::shared_ptr<VantorPlayer>& newPlayer, bool force) {
    if (!newPlayer) return;
    for (auto& r : OthersActorsInScene)
        if (r && r->Name == newPlayer->Name) {
            if (force) r = newPlayer;
            return;
        }
    OthersActorsInScene.push_back(newPlayer);
}

void kx_GameManager::OnRemoteActorChange(const kx_EventHandler::PlayerChangeData& data) {
    for (auto& r : OthersActorsInScene) {
        if (!r || r->Name != data.PlayerName) continue;
        if (data.IsAlive) {
            if (data.VantorActor)
                r = data.VantorActor;
            else
                r->isAlive = true;
            r->SetActorView(data.NetworkView.get());
        } else {
            // The copy reports its going while it is being destroyed.
            engine::Transform* actor = r->Actor.get();
            if (!actor || actor->gameObject()->isDestroying()) r->isAlive = false;
        }
        return;
    }
    if (!data.IsAlive) return;
    if (!data.VantorActor) {
        engine::Debug::LogWarning("Actor data for " + data.PlayerName + " has not been build yet.");
        return;
    }
    if (!data.VantorActor->ActorView()) {
        engine::Transform* actor = data.VantorActor->Actor.get();
        data.VantorActor->SetActorView(actor ? actor->gameObject()->GetComponent<engine::net::NetworkView>() : nullptr);
    }
    OthersActorsInScene.push_back(data.VantorActor);
}

engine::Camera* kx_GameManager::CameraRendered() const {
    if (engine::Camera* cam = cameraRender.get()) return cam;
    return engine::Camera::current();
}

void kx_GameManager::SetCameraRendered(engine::Camera* camera) {
    engine::Camera* old = cameraRender.get();
    if (!old || !old->isActiveAndEnabled() || (camera && old->depth < camera->depth)) cameraRender = camera;
}

}  // namespace Vantor
