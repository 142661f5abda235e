/*
 * Lets a player mark the point under the screen centre and draws such marks as screen icons. A
 * button press casts a ray and calls SendPing, which in team modes only sends the data to team
 * members, the sender included. The message returns through OnPingEvent, which calls SendPing
 * again with localOnly set, and that second pass stores the ping. In one-team mode the first call
 * stores it directly. OnGUI draws the stored pings and drops those that have expired.
 */
#include "match/hud/minimap/kx_SimplePing.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "platform/app/Display.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/gui/GUI.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "player/camera/kx_CameraIdentity.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

using engine::net::NetHashtable;

// Team::All never counts as a shared team, so two players who both have that value are not team
// mates. A null reference gives false.
bool kx_SimplePing::IsTeamMateOfLocalPlayer(kx_PlayerReferencesCommon* references) {
    if (!references) return false;
    const Team team = references->PlayerTeam();
    return team == kx_Vantor::LocalPlayer::Team && team != Team::All;
}

void kx_SimplePing::OnEnable() {
    kx_NetworkHelper::OnEnable();
    buttonId_ = kx_TouchHelper::OnMapPoint.Add(this, [this] { OnMapPoint(); });
    eventId_ = kx_RoomNetwork::AddNetworkCallback(NETWORK_EVENT_CODE, this,
                                                  [this](const NetHashtable& data, std::int32_t) { OnPingEvent(data); });
}

void kx_SimplePing::OnDisable() {
    kx_NetworkHelper::OnDisable();
    kx_TouchHelper::OnMapPoint.Remove(buttonId_);
    if (eventId_) kx_RoomNetwork::RemoveNetworkCallback(eventId_);
    buttonId_ = eventId_ = 0;
}

// The ray starts from the local player's own camera, and a miss sends nothing. A hit on plain
// scenery counts as friendly; only a player who is not a team mate makes the ping unfriendly.
void kx_SimplePing::OnMapPoint() {
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    engine::Camera* camera = local ? local->playerCamera.get() : nullptr;
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(
        {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f, 0});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, detectLayers)) return;
    kx_PlayerReferencesCommon* hub = nullptr;
    // The collider hit may belong to a child object, so the player's references are searched for
    // up through its parents.
    if (engine::Transform* t = hit.transform()) hub = t->GetComponentInParent<kx_PlayerReferencesCommon>(true);
    const bool friendly = hub ? IsTeamMateOfLocalPlayer(hub) : true;
    SendPing(hit.point, kx_Vantor::LocalPlayer::ViewID(), kx_Vantor::LocalPlayer::Team, friendly, false);
}

void kx_SimplePing::SendPing(const engine::Vector3& position, int actorId, Team actorTeam, bool friendly,
                             bool localOnly) {
    if (!localOnly && !isOneTeamMode()) {
        NetHashtable data;
        // Keys 0 to 3 and their value types form the message format. OnPingEvent reads them back
        // as Vector3, bool, int32 and int32, so both ends have to change together; the casts fix
        // the integer types.
        data.Set(static_cast<std::uint8_t>(0), position);
        data.Set(static_cast<std::uint8_t>(1), friendly);
        data.Set(static_cast<std::uint8_t>(2), static_cast<std::int32_t>(actorId));
        data.Set(static_cast<std::uint8_t>(3), static_cast<std::int32_t>(kx_Vantor::LocalPlayer::Team));
        // Only the team (the sender among them) receives it: an enemy's client never learns the point.
        kx_RoomNetwork* net = kx_RoomNetwork::Instance();
        // Without a network object the ping is dropped and not shown locally either.
        if (!net) return;
        const auto me = kx_RoomNetwork::LocalPlayer();
        bool sentToMe = false;
        for (const auto& player : kx_Extensions::GetPlayersInTeam(kx_Vantor::LocalPlayer::Team)) {
            net->SendDataOverNetworkToPlayer(NETWORK_EVENT_CODE, data, player);
            sentToMe = sentToMe || player == me;
        }
        // This branch stores nothing itself, so the sender sees the ping only by receiving it. If
        // the team list did not contain the local player, a copy is sent separately.
        if (!sentToMe && me) net->SendDataOverNetworkToPlayer(NETWORK_EVENT_CODE, data, me);
        return;
    }
    const bool local = actorId == kx_Vantor::LocalPlayer::ViewID();
    // Checks the team again on arrival, since the local player may have changed team in the
    // meantime. A player's own ping passes regardless.
    if (actorTeam != kx_Vantor::LocalPlayer::Team && !local) return;
    int count = 0;
    for (const Ping& p : pings) count += p.ActorNumber == actorId ? 1 : 0;
    // New pings are appended, so the first match is this player's oldest. With a cap of 3 and
    // three stored, one is removed and the new one brings the count back to 3. The loop must stop
    // after erase because the iterator is no longer valid.
    if (count >= maxPingPerPlayer)
        for (auto it = pings.begin(); it != pings.end(); ++it)
            if (it->ActorNumber == actorId) {
                pings.erase(it);
                break;
            }
    engine::Color color = friendly ? myColor : enemyColor;
    color.a = opacity;
    // The time stamp comes from the receiving machine's clock, the same one OnGUI compares with,
    // so clocks need not agree between players.
    pings.push_back({position, engine::Time::time(), color, actorId});
    // Only the player who made the ping hears the sound. The audio source is looked up on first
    // need and then kept.
    if (local && pingSound) {
        if (!pingSource) pingSource = GetComponent<engine::AudioSource>();
        if (engine::AudioSource* source = pingSource.get()) source->PlayOneShot(pingSound);
    }
}

void kx_SimplePing::OnPingEvent(const NetHashtable& data) {
    const auto* at = data.Find(static_cast<std::uint8_t>(0));
    const auto* friendly = data.Find(static_cast<std::uint8_t>(1));
    const auto* actor = data.Find(static_cast<std::uint8_t>(2));
    const auto* team = data.Find(static_cast<std::uint8_t>(3));
    const engine::Vector3* position = at ? at->Get<engine::Vector3>() : nullptr;
    const bool* isFriendly = friendly ? friendly->Get<bool>() : nullptr;
    const std::int32_t* actorId = actor ? actor->Get<std::int32_t>() : nullptr;
    const std::int32_t* teamId = team ? team->Get<std::int32_t>() : nullptr;
    // Rejects the whole message if a value is absent or has another type, and checks that the team
    // number is within 0..4 before it is cast to Team.
    if (!position || !isFriendly || !actorId || !teamId || *teamId < 0 || *teamId > 4) {
        engine::Debug::LogWarning("Ignored a ping with missing or mistyped values: " + data.ToString());
        return;
    }
    // localOnly must be true here, otherwise each received ping would be sent out again.
    SendPing(*position, *actorId, static_cast<Team>(*teamId), *isFriendly, true);
}

void kx_SimplePing::OnGUI() {
    engine::Camera* camera = kx_CameraIdentity::CurrentCamera();
    if (!camera) return;
    const float now = engine::Time::time();
    const float height = static_cast<float>(engine::Screen::height());
    // Runs from the back so that erasing an entry does not shift those still to be visited. The
    // decrement inside the test suits an unsigned index: with three pings it visits 2, 1, 0 and
    // stops.
    for (std::size_t i = pings.size(); i-- > 0;) {
        if (now - pings[i].Time > iconTime) {
            pings.erase(pings.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Vector3 screen = camera->WorldToScreenPoint(pings[i].Position);
        // A point behind the camera has no valid place on screen. It is skipped for this draw but
        // kept, as the camera may turn towards it before it expires.
        if (screen.z <= 0) continue;
        engine::GUI::SetColor(pings[i].Color);
        // Screen points count y from the bottom and the GUI from the top, hence the flip. With
        // height 1080, y 800 and a 40-unit icon, the top edge is 1080 - 800 - 20 = 260.
        engine::GUI::DrawTexture(
            engine::Rect(screen.x - iconSize * 0.5f, height - screen.y - iconSize * 0.5f, iconSize, iconSize), pingIcon);
    }
    // The GUI colour is shared state, so it is reset to keep later drawing from taking on the last
    // ping's tint.
    engine::GUI::SetColor(engine::Color::white());
}

}  // namespace Vantor
