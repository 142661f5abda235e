#pragma once
// One card of the zombie mode's player list: the player's name with role, the
// operator's picture, and a health bar that follows the player's body while
// the game manager's record of the player is alive (empty from a death until
// the player lives again).

#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/net/Player.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_PlayerReferences;
class VantorPlayer;

class kx_ZWSTeamPlayerUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> playerPreviewImage;
    engine::Ref<engine::ui::Text> playerNameText;
    engine::Ref<engine::ui::Text> moneyText;  // no points economy writes it
    engine::Ref<engine::ui::Image> healthBar;
    engine::Ref<engine::GameObject> knockedUI;
    engine::net::PlayerPtr cachedPlayer;
    std::shared_ptr<VantorPlayer> vantorActor;
    engine::Ref<kx_PlayerReferences> actorReferences;

    // Whether the operator selector lists an operator of that index (bound by the scene); the
    // picture shows only for a listed operator.
    static thread_local std::function<bool(int)> HasOperator;

    // The health bar's fill for a health of `health` out of `maxHealth` (0 for a maximum of 0).
    static float Fill(int health, int maxHealth);

    void Initialize(const engine::net::PlayerPtr& player);
    void RefreshPlayerPreview();
    void Refresh(bool forceAlive);
    void SetActorDeath();
    void SetActorAlive();
    void SetActorKnocked();
    void UpdateActor();
    float fill() const;
};

}  // namespace Vantor
