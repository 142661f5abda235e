#pragma once
// The zombie mode's list of the room's players: the local player's fixed card
// and one card per other player, made from the card template as players
// appear and removed when they leave; every frame each card follows its
// player's health.

#include <map>
#include <string>

#include "foundation/events/kx_Event.h"
#include "match/flow/kx_TeamPlayerListBase.h"

namespace Vantor {

class kx_ZWSTeamPlayerUI;

class kx_ZWSTeamPlayerList : public kx_TeamPlayerListBase {
    KX_BEHAVIOUR(kx_ZWSTeamPlayerList)
public:
    std::string playerUITemplate;  // the card template's name
    engine::Ref<engine::Transform> playerListPanel;
    engine::Ref<kx_ZWSTeamPlayerUI> localPlayerUI;
    std::map<int, engine::Ref<kx_ZWSTeamPlayerUI>> allPlayers;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    void UpdateList(bool setAlive) override;
    void OnPlayerDeath(const engine::net::PlayerPtr& player) override;
    void RemovePlayer(int actorNumber) override;

private:
    kx_ListenerId propertiesId_ = 0, leftId_ = 0;
};

}  // namespace Vantor
