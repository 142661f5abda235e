#pragma once
// Loads every configured map bundle, from the versioned bundle cache or from
// the content server, keeps them for the rest of the run and raises
// OnProcessCompleted once all are loaded. A failed download stops the chain
// and tells the player.

#include <map>
#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/core/Engine.h"
#include "platform/scene/MapBundles.h"

namespace Vantor {

class zt_AssetDownloader : public engine::Behaviour {
public:
    static thread_local kx_Event<> OnProcessCompleted;
    static zt_AssetDownloader* Instance();

    std::map<std::string, engine::MapBundlePtr> mapBundles;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // 1-based position of the entry in the list; 0 when absent.
    static int Index(const zt_AssetDownloaderData::MapDetails& details);
    static bool IsAssetBundleLoadedProperly(const std::string& name);

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }

private:
    engine::Routine DownloadAll();
    // The bundle from the cache; nothing (and the copy discarded) when it cannot be used.
    engine::MapBundlePtr LoadFromCache(const std::string& url, std::uint32_t version, const std::string& name);

    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace Vantor
