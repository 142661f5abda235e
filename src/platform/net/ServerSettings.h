#pragma once
// The room service's settings asset "ServerSettings": what the client needs
// to reach the service's parts. An empty chatAppId means the game has no chat.

#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace engine::net {

struct ServerSettings {
    std::string chatAppId;

    // The asset as loaded by name (its coded defaults when it is missing).
    static std::shared_ptr<const ServerSettings> Instance();

    VANTOR_FIELDS(ServerSettings, chatAppId)
};

}  // namespace engine::net
