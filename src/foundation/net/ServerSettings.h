#pragma once
// The realtime service's settings (configuration asset "ServerSettings"): the application id, the region
// a client connects to when none was chosen, and the room server of each region. A run may replace the
// region table (the runner's --regions); with a table the client picks regions by name.

#include <map>
#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"

namespace engine::net {
class NetworkService;
}

namespace Vantor {

class ServerSettings {
public:
    std::string appId = "vantor";
    // The region member name written at lobby start-up (the lobby's default server).
    std::string fixedRegion = "usw";
    // Region code -> "host:port" of its room server; empty: one server, no name server.
    std::map<std::string, std::string> regions;

    static constexpr const char* kAssetName = "ServerSettings";
    // The asset as loaded, with the run's region table in place of the asset's when one was given.
    static std::shared_ptr<const ServerSettings> Instance();
    static void SetRegionsOverride(std::map<std::string, std::string> regions);
    // The region table on the client's room service (no table leaves it as it is).
    static void Apply(engine::net::NetworkService& network);

    VANTOR_FIELDS(ServerSettings, appId, fixedRegion, regions)
};

}  // namespace Vantor
