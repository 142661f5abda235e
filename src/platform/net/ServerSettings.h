#pragma once
// The room service's settings asset "ServerSettings": what the client needs
// to reach the service's parts. An empty chatAppId means the game has no chat.
// appId names the game to the service; fixedRegion is the region connected to
// when none was chosen; regions maps a region code to the "host:port" of its
// room server (empty: one server, no name server). A run may replace the
// region table (the runner's --regions).

#include <map>
#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace engine::net {

class NetworkService;

struct ServerSettings {
    std::string chatAppId;
    std::string appId = "vantor";
    std::string fixedRegion = "usw";
    std::map<std::string, std::string> regions;

    // The asset as loaded by name (its coded defaults when it is missing), with the run's region table in
    // place of the asset's when one was given.
    static std::shared_ptr<const ServerSettings> Instance();
    static void SetRegionsOverride(std::map<std::string, std::string> regions);
    // The region table on the client's room service (no table leaves it as it is).
    static void Apply(NetworkService& network);

    VANTOR_FIELDS(ServerSettings, chatAppId, appId, fixedRegion, regions)
};

}  // namespace engine::net
