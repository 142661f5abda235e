#pragma once
// The supply drop dispatcher of a map scene: a caller's local bus event
// becomes event 118 to everybody, and every client (the sender too) starts
// the same delivery from the event. A kit index outside AvailableDrops, or a
// malformed event, is logged and ignored.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_DropDispacher : public engine::Behaviour {
public:
    struct DropInfo {
        std::string Name;
        std::string Prefab;  // the kit's template
    };

    std::string DropDeliveryPrefab;  // a template holding a kx_DropBase
    float DeliveryTime = 10;
    std::vector<DropInfo> AvailableDrops;

    void OnEnable() override;
    void OnDisable() override;

    void SendDevilery(const engine::Vector3& position, int kitID);
    void OnDropEvent(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    std::uint64_t busId_ = 0;
    std::uint64_t netId_ = 0;
};

}  // namespace Vantor
