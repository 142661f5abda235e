/*
 * Combines the settings asset with a region table set for the run and hands the result to the
 * network service; the table is kept per thread, so it must be set on the thread that later reads
 * it.
 */
#include "platform/net/ServerSettings.h"

#include "platform/assets/AssetService.h"
#include "platform/net/NetworkService.h"

namespace engine::net {

namespace {
thread_local std::map<std::string, std::string> t_regions;  // one client per thread
}

std::shared_ptr<const ServerSettings> ServerSettings::Instance() {
    std::shared_ptr<const ServerSettings> loaded = Assets::Load<ServerSettings>("ServerSettings");
    if (t_regions.empty()) return loaded;
    // The loaded asset is shared and const, so the regions are replaced in a copy.
    auto settings = std::make_shared<ServerSettings>(loaded ? *loaded : ServerSettings{});
    settings->regions = t_regions;
    return settings;
}

void ServerSettings::SetRegionsOverride(std::map<std::string, std::string> regions) { t_regions = std::move(regions); }

void ServerSettings::Apply(NetworkService& network) {
    const std::shared_ptr<const ServerSettings> settings = Instance();
    if (settings && !settings->regions.empty()) network.SetRegions(settings->regions);
}

}  // namespace engine::net
