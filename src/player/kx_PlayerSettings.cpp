/*
 * Sets up a player object for its role in the match. Start takes the team from the instantiation
 * data and then runs OnLocalPlayer or OnRemotePlayer, depending on who owns the network view; both
 * use PlayerTeam, so it has to be read first. Two frame-by-frame routines show spawn protection:
 * one pulses the recorded weapon materials in the team colour, the other paints a copy's body
 * until its health manager reports the end. OnDisable puts the weapon colours back and drops the
 * settings listener, and OnDestroy announces that a copy is gone.
 */
#include "player/kx_PlayerSettings.h"

#include <cmath>

#include "foundation/config/ModeRules.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/text/Format.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {
// The layer of a one-layer mask; the template's layer (with a log line) for
// a mask without exactly one bit.
int RootLayerFor(int mask, int templateLayer, const char* which) {
    // A mask of 256 has one bit set and is turned into a layer index; 384, which is 256 plus 128,
    // keeps the template's layer.
    if (!engine::LayerMask::IsSingleLayer(mask)) {
        engine::Debug::LogError(engine::Format("The {0} root layer mask {1} does not name exactly one layer; the "
                                               "template's layer {2} is kept.",
                                               which, mask, templateLayer));
        return templateLayer;
    }
    return Internal::Scriptables::TagsAndLayersSettings::GetLayerMaskIndex(mask);
}
}  // namespace

kx_PlayerReferences* kx_PlayerSettings::playerReferences() {
    if (!_playerReferences) _playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return _playerReferences.get();
}

bool kx_PlayerSettings::isLocal() const {
    const engine::net::NetworkView* view = networkView();
    return view && view->isMine();
}

bool kx_PlayerSettings::isTeamMate() {
    // In a one-team mode nobody counts as a team mate, even with equal team values.
    return PlayerTeam == kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer()) && !isOneTeamMode();
}

void kx_PlayerSettings::Start() {
    if (!isRoomReady()) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    if (const auto* first = view->instantiationData().At(0)) {
        Team team = Team::None;
        // A first value that does not read as a team leaves PlayerTeam as it was.
        if (first->GetEnum(kTeamNetTypeId, team)) PlayerTeam = team;
    }
    if (view->isMine())
        OnLocalPlayer();
    else
        OnRemotePlayer();
}

void kx_PlayerSettings::OnLocalPlayer() {
    gameObject()->SetName(kx_RoomNetwork::NickName());
    for (auto& script : RemoteOnlyScripts)
        if (engine::Behaviour* b = script.get()) b->SetEnabled(false);
    if (engine::GameObject* remote = RemoteObjects.get()) remote->SetActive(false);
    gameObject()->SetTag("Player");
    if (const auto* layers = kx_GameData::TagsAndLayerSettings())
        gameObject()->SetLayer(RootLayerFor(layers->LocalPlayerRootLayer, gameObject()->layer(), "local-player"));
    if (armsMaterial) armsMaterial->SelectTeamMaterial(PlayerTeam);
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->doSpawnHandMeshEffect) StartCoroutine(LocalSpawnEffect(), "LocalSpawnEffect");
    ApplyCameraFOV();
    // Id 0 means not subscribed, so a second call adds no second listener. The call above applies
    // the value already in force, and the listener covers later changes.
    if (m_settingsListener == 0)
        m_settingsListener = kx_EventHandler::onGameSettingsChange.Add(this, [this] { ApplyCameraFOV(); });
    if (auto* guns = GetComponentInChildren<kx_GunManager>(true)) guns->isGunRace = RulesOf(GetGameMode()).gunRace;
}

void kx_PlayerSettings::ApplyCameraFOV() {
    kx_PlayerReferences* hub = playerReferences();
    kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
    if (!hub || !settings) return;
    // A setting that is absent or holds another type than float leaves the camera unchanged.
    if (auto fov = settings->GetSettingOf("FOV"); fov && std::holds_alternative<float>(*fov))
        hub->SetDefaultCameraFOV(std::get<float>(*fov));
}

void kx_PlayerSettings::OnRemotePlayer() {
    for (auto& script : LocalOnlyScripts)
        if (engine::Behaviour* b = script.get()) b->SetEnabled(false);
    if (engine::GameObject* local = LocalObjects.get()) local->SetActive(false);
    gameObject()->SetTag("Remote");
    if (const auto* layers = kx_GameData::TagsAndLayerSettings())
        gameObject()->SetLayer(RootLayerFor(layers->RemotePlayerRootLayer, gameObject()->layer(), "remote-player"));
    engine::net::NetworkView* view = networkView();
    auto owner = view ? view->owner() : nullptr;
    const std::string nick = owner ? owner->nickName() : std::string();
    auto record = std::make_shared<VantorPlayer>();
    record->Name = nick;
    record->Team = PlayerTeam;
    record->Actor = transform();
    record->isRealPlayer = true;
    record->isAlive = true;
    record->SetActorView(view);
    record->AimPosition = carrierPoint.get();
    // OnDestroy announces a departure only when this is set, so the local player and an object
    // that was never set up send none.
    m_remoteSetUp = true;
    kx_EventHandler::PlayerChangeData change;
    change.PlayerName = nick;
    change.VantorActor = record;
    change.IsAlive = true;
    change.NetworkView = view;
    kx_EventHandler::DispatchRemoteActorChange(change);
}

void kx_PlayerSettings::OnDisable() {
    // The recorded materials are shared ones and can outlive this object, so a tint left on them
    // would stay.
    RestoreWeaponColors();
    if (m_settingsListener != 0) {
        kx_EventHandler::onGameSettingsChange.Remove(m_settingsListener);
        m_settingsListener = 0;
    }
    kx_NetworkHelper::OnDisable();
}

void kx_PlayerSettings::OnDestroy() {
    if (m_remoteSetUp) {
        kx_EventHandler::PlayerChangeData change;
        change.PlayerName = gameObject()->name();
        change.IsAlive = false;
        kx_EventHandler::DispatchRemoteActorChange(change);
    }
    kx_NetworkHelper::OnDestroy();
}

void kx_PlayerSettings::RestoreWeaponColors() {
    for (const auto& recorded : currentWeaponMaterials)
        if (recorded.Material) recorded.Material->SetColor(recorded.Color);
}

void kx_PlayerSettings::DoSpawnWeaponRenderEffect(const std::vector<engine::Renderer*>& weaponRenderers) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->doSpawnHandMeshEffect) return;
    // The order matters. MaterialColor records the colour a material has at that moment, so one
    // still tinted by LocalSpawnEffect would otherwise be stored with the tint as its own colour.
    // Clearing the list first would lose the colours to restore.
    RestoreWeaponColors();
    currentWeaponMaterials.clear();
    for (engine::Renderer* renderer : weaponRenderers) {
        if (!renderer) continue;
        for (const auto& material : renderer->sharedMaterials())
            if (material && material->HasProperty("_Color")) currentWeaponMaterials.emplace_back(material);
    }
}

engine::Routine kx_PlayerSettings::LocalSpawnEffect() {
    const kx_GameData* data = kx_GameData::Instance();
    const float protectedTime = data ? static_cast<float>(data->SpawnProtectedTime) : 0.0f;
    const engine::Color teamColor = kx_Extensions::GetTeamColor(PlayerTeam);
    float p = 0;
    while (p < 1) {
        // The pulse goes from 0 to 1 and back in half a second: time 0.125 gives 0.5, 0.25 gives 1
        // and 0.375 gives 0.5 again. Each blend starts from the recorded colour, so the tint does
        // not build up over the frames.
        const float k = engine::Mathf::Clamp01(engine::Mathf::PingPong(engine::Time::time(), 0.25f) * 4);
        // The list is read anew each frame, because DoSpawnWeaponRenderEffect may replace its
        // contents while the routine waits.
        for (const auto& recorded : currentWeaponMaterials)
            if (recorded.Material) recorded.Material->SetColor(engine::Color::Lerp(recorded.Color, teamColor, k));
        co_await engine::NextFrame();
        // p is the elapsed share of the protected time: with 5 seconds, a frame of 0.02 adds
        // 0.004. A time of 0 ends the loop after one frame and is never divided by.
        p = protectedTime > 0 ? p + engine::Time::deltaTime() / protectedTime : 1.0f;
    }
    RestoreWeaponColors();
}

void kx_PlayerSettings::DoRemotePlayerLoop() {
    const kx_GameData* data = kx_GameData::Instance();
    if (data && data->doSpawnHandMeshEffect) StartCoroutine(RemoteSpawnEffect(), "RemoteSpawnEffect");
}

engine::Routine kx_PlayerSettings::RemoteSpawnEffect() {
    for (;;) {
        kx_PlayerReferences* hub = playerReferences();
        auto* health = hub ? dynamic_cast<kx_PlayerHealthManager*>(hub->playerHealthManager.get()) : nullptr;
        // The hub and its health manager are fetched again each frame, so the loop also ends when
        // either is gone after the wait. If protection is off from the start, no frame is coloured
        // and the skin is reset at once.
        if (!health || !health->isProtectionEnable()) break;
        const kx_GameData* data = kx_GameData::Instance();
        const engine::Color spawn = data ? engine::Color(data->spawnColor) : engine::Color::white();
        for (auto& renderer : renderers)
            if (engine::Renderer* r = renderer.get())
                for (const auto& material : r->sharedMaterials())
                    if (material) material->SetColor(spawn);
        co_await engine::NextFrame();
    }
    SetToDefaultSkin();
}

// Writes plain white and not a saved colour: unlike the weapon materials, the body's colours are
// not recorded before they are painted.
void kx_PlayerSettings::SetToDefaultSkin() {
    for (auto& renderer : renderers)
        if (engine::Renderer* r = renderer.get())
            for (const auto& material : r->sharedMaterials())
                if (material) material->SetColor(engine::Color::white());
}

}  // namespace Vantor
