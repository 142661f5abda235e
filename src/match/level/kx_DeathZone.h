#pragma once
// A volume the local player must leave: inside it a countdown runs on the
// HUD's kill-zone panel and at zero the player dies (at once in an
// instant-kill zone). A dead body starts nothing. A vehicle's body ("Metal")
// counts while it carries the local player, until its last part has left.

#include <string>
#include <vector>

#include "foundation/net/kx_NetworkHelper.h"

namespace engine {
class Collider;
}

namespace Vantor {

class kx_DeathZone : public kx_NetworkHelper {
public:
    bool instaKill = false;
    int countDown = 5;
    std::string CustomMessage = "you're in a zone prohibited \n returns to the playing area or die at \n";
    bool mOn = false;
    engine::Ref<engine::GameObject> m_killZoneUI;
    int CountDown = 5;
    engine::Ref<engine::Collider> m_Collider;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Stop();

private:
    static bool IsCarrierOfLocalPlayer(const engine::Collider& other);
    void ActOn(engine::Transform* root);
    void UpdatePanel();
    void Tick();
    void Reset();
    engine::Routine Count();
    engine::GameObject* Panel();

    // The parts of the vehicle carrying the local player that are inside the zone.
    std::vector<engine::Ref<engine::Collider>> m_carriers;
};

}  // namespace Vantor
