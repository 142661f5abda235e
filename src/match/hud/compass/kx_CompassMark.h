#pragma once
// A level object's icon on the compass bar, registered at start or when a
// player first enters its trigger; hidden while disabled, removed with it.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace engine {
class Sprite;
namespace net {
class NetworkView;
}
}  // namespace engine

namespace Vantor::Addon::Compass {

class kx_CompassMark : public engine::Behaviour {
public:
    enum class ActivationType : int { AtStart = 0, OnEnter = 1 };

    ActivationType m_ActivationType = ActivationType::AtStart;
    std::shared_ptr<engine::Sprite> Icon;
    engine::Color IconColor = engine::Color::white();
    bool MarkSet = false;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Register();
};

// On the player: registers the local player's view holder with the bar and
// keeps it level, so the bar reads the heading only.
class kx_CompassMagnet : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Compass;
    engine::Ref<engine::net::NetworkView> View;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    bool isLocal();
};

}  // namespace Vantor::Addon::Compass
