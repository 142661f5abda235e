#pragma once
// Team pings: the map-point button marks the world point under the screen
// centre; the point goes to the team mates (and the sender) as event 151 and
// each of them draws a tinted icon there for a few seconds. In modes without
// teams a ping stays on the pinging machine. A player keeps at most
// maxPingPerPlayer pings: a new one removes that player's oldest.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace engine {
class AudioClip;
class AudioSource;
class Texture2D;
}  // namespace engine

namespace Vantor {

class kx_PlayerReferencesCommon;

class kx_SimplePing : public kx_NetworkHelper {
public:
    struct Ping {
        engine::Vector3 Position;
        float Time = 0;
        engine::Color Color;
        int ActorNumber = 0;  // the pinging player's view id
    };

    static constexpr std::uint8_t NETWORK_EVENT_CODE = 151;

    float iconSize = 12;
    engine::KeyCode pingKey = engine::KeyCode::Mouse2;  // not read: pings start from the touch button
    int maxPingPerPlayer = 3;
    float iconTime = 10;
    float opacity = 0.7f;
    engine::Color enemyColor = engine::Color::red();
    engine::Color myColor = engine::Color::white();
    std::shared_ptr<engine::Texture2D> pingIcon;
    std::shared_ptr<engine::AudioClip> pingSound;
    int detectLayers = -1;
    engine::Ref<engine::AudioSource> pingSource;
    std::vector<Ping> pings;

    void OnEnable() override;
    void OnDisable() override;
    void OnGUI() override;

    // The map-point button.
    void OnMapPoint();
    void SendPing(const engine::Vector3& position, int actorId, Team actorTeam, bool friendly, bool localOnly);
    void OnPingEvent(const engine::net::NetHashtable& data);
    static bool IsTeamMateOfLocalPlayer(kx_PlayerReferencesCommon* references);

private:
    std::uint64_t buttonId_ = 0, eventId_ = 0;
};

}  // namespace Vantor
