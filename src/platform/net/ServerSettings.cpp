#include "platform/net/ServerSettings.h"

#include "platform/assets/AssetService.h"

namespace engine::net {

std::shared_ptr<const ServerSettings> ServerSettings::Instance() {
    return Assets::Load<ServerSettings>("ServerSettings");
}

}  // namespace engine::net
