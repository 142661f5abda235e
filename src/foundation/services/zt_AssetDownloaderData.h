#pragma once
// The map bundles to fetch (configuration asset "Asset Downloader Data").

#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class zt_AssetDownloaderData {
public:
    class MapDetails {
    public:
        std::string prefabName = "YourMapPrefabName";
        int androidBundleVersion = 1;
        int iosBundleVersion = 1;

        int bundleVersion() const { return androidBundleVersion; }
        // The content server's base address + "/assets/android/{version}/{name}".
        std::string bundleURL() const;
        std::string GetDownloadLink() const { return bundleURL(); }

        VANTOR_FIELDS(MapDetails, prefabName, androidBundleVersion, iosBundleVersion)
    };

    bool isEnable = true;
    std::vector<MapDetails> mapDetailsList;
    // The content server's base address ("http://host:port"), a setting of the deployment.
    std::string contentServerURL;

    static constexpr const char* kAssetName = "Asset Downloader Data";
    static std::shared_ptr<const zt_AssetDownloaderData> Instance();

    // The content server used in place of the asset's (the runner's option); empty: the asset's.
    static void SetContentServerOverride(std::string baseUrl);
    static std::string ContentServer();

    VANTOR_FIELDS(zt_AssetDownloaderData, isEnable, mapDetailsList, contentServerURL)
};

}  // namespace Vantor
