/*
 * Loads the listed map bundles one after another, from the local cache where possible and
 * otherwise by download, and keeps them by prefab name. The first downloader survives scene
 * changes and owns the shared instance; later ones run the same coroutine but take over bundles it
 * already holds. The completion event is raised only when the whole list has been handled, and a
 * failed download ends the run before that.
 */
#include "foundation/services/zt_AssetDownloader.h"

#include <filesystem>

#include "foundation/services/zt_DownloadProgressUI.h"
#include "platform/app/Application.h"
#include "platform/web/BundleDownload.h"
#include "platform/web/WebService.h"

namespace Vantor {

// Each thread has its own event, so a listener must subscribe on the thread that runs the
// coroutine.
thread_local kx_Event<> zt_AssetDownloader::OnProcessCompleted{"OnProcessCompleted"};

namespace {
thread_local engine::Ref<zt_AssetDownloader> t_instance;

// Checks that the bytes parse as a bundle without registering anything. The cache and the download
// both take it as their validity test.
bool IsBundle(std::string_view bytes) {
    return engine::MapBundle::Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}).has_value();
}

engine::MapBundlePtr LoadBytes(std::string_view bytes, const std::string& origin) {
    return engine::Engine::Current().GetService<engine::MapBundleService>().LoadFromMemory(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, origin);
}

// Sets a folder only if none is set, so a directory chosen earlier stays in use.
engine::BundleCache Cache() {
    engine::WebService& web = engine::WebService::Current();
    if (web.cacheDirectory().empty())
        web.SetCacheDirectory(std::filesystem::path(engine::Application::persistentDataPath()) / "cache");
    return web.bundleCache();
}
}  // namespace

zt_AssetDownloader* zt_AssetDownloader::Instance() { return t_instance.get(); }

void zt_AssetDownloader::Awake() {
    if (t_instance) return;  // a later downloader stays in its scene
    t_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void zt_AssetDownloader::Start() { StartCoroutine(DownloadAll(), "DownloadAll"); }

void zt_AssetDownloader::OnDestroy() {
    // A later downloader may share its bundles with the first, so it must not unload them.
    if (t_instance.get() != this) return;
    for (const auto& [name, bundle] : mapBundles)
        if (bundle) engine::MapBundles::Unload(bundle->name());
    mapBundles.clear();
    t_instance.reset();
}

// The result counts from 1, like the index DownloadAll passes to the progress display, and 0 means
// no match. Name and version must both agree: the second entry gives 2, but the same name with
// another version gives 0.
int zt_AssetDownloader::Index(const zt_AssetDownloaderData::MapDetails& details) {
    const auto& list = zt_AssetDownloaderData::Instance()->mapDetailsList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].prefabName == details.prefabName && list[i].androidBundleVersion == details.androidBundleVersion)
            return static_cast<int>(i) + 1;
    return 0;
}

// Asks the shared downloader only and tests just for the key. Before any downloader is registered
// the answer is false.
bool zt_AssetDownloader::IsAssetBundleLoadedProperly(const std::string& name) {
    engine::Debug::Log("Checking for " + name + " in bundle");
    zt_AssetDownloader* downloader = Instance();
    if (!downloader) return false;
    for (const auto& [key, bundle] : downloader->mapBundles) engine::Debug::Log(key);
    return downloader->mapBundles.contains(name);
}

// The bytes are tested twice: they must parse, then actually load. In both failures the null
// result sends DownloadAll on to a download.
engine::MapBundlePtr zt_AssetDownloader::LoadFromCache(const std::string& url, std::uint32_t version,
                                                       const std::string& name) {
    const engine::BundleCache cache = Cache();
    std::optional<std::string> bytes = cache.Load(url, version, IsBundle);
    if (!bytes) {
        engine::Debug::LogError("Failed to load map from cache: the cached copy of " + name + " is damaged");
        return nullptr;
    }
    engine::MapBundlePtr bundle = LoadBytes(*bytes, url);
    if (!bundle) {
        engine::Debug::LogError("Failed to load map from cache: " + name + " does not load; it is fetched again");
        // Without this the cache would still report the entry as present, and the same unusable
        // copy would be tried again.
        cache.Remove(url, version);
    }
    return bundle;
}

engine::Routine zt_AssetDownloader::DownloadAll() {
    const auto data = zt_AssetDownloaderData::Instance();
    const auto& list = data->mapDetailsList;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const zt_AssetDownloaderData::MapDetails& entry = list[n];
        const int i = static_cast<int>(n) + 1;
        const std::string name = entry.prefabName;

        // A later pass of the download scene reuses what the first one loaded.
        if (zt_AssetDownloader* first = Instance(); first && first != this && first->mapBundles.contains(name)) {
            // Shares the first downloader's bundle instead of loading it twice. A map the first
            // one has not finished yet is not found there and takes the normal path below.
            mapBundles[name] = first->mapBundles[name];
            continue;
        }

        const std::string url = entry.bundleURL();
        const auto version = static_cast<std::uint32_t>(entry.androidBundleVersion);
        zt_DownloadProgressUI* display = zt_DownloadProgressUI::Instance();

        if (Cache().Contains(url, version)) {
            if (display) {
                display->ShowProgressUI(true);
                display->UpdateText("Loading from cache..");
            }
            engine::Debug::Log("Loading map from cache: " + name);
            // A null bundle does not end the entry: control falls out of this block to the
            // download.
            if (engine::MapBundlePtr bundle = LoadFromCache(url, version, name)) {
                mapBundles[name] = bundle;
                engine::Debug::Log("Successfully loaded map from cache: " + bundle->name());
                if ((display = zt_DownloadProgressUI::Instance())) {
                    display->UpdateProgress(1, i);
                    display->ShowProgressUI(false);
                }
                continue;
            }
        }

        auto request = engine::BundleDownload::Start(engine::WebService::Client(), Cache(), url, version, IsBundle);
        // The display is looked up again here and after each wait, because it can disappear while
        // the coroutine is suspended.
        if ((display = zt_DownloadProgressUI::Instance())) {
            display->ShowProgressUI(true);
            display->UpdateProgress(0, i);
        }
        while (!request->IsDone()) {
            if ((display = zt_DownloadProgressUI::Instance())) display->UpdateProgress(request->downloadProgress(), i);
            co_await engine::NextFrame();
        }
        engine::MapBundlePtr bundle;
        std::string error = request->error();
        if (request->result() == engine::WebResult::Success) {
            bundle = LoadBytes(request->bytes(), url);
            // A transfer can succeed and its bundle still fail to load; both cases share the error
            // handling below.
            if (!bundle) error = "the downloaded bundle does not load";
        }
        if (!bundle) {
            engine::Debug::LogError("Failed to download " + name + ": " + error);
            failed_ = true;
            if ((display = zt_DownloadProgressUI::Instance()))
                display->ShowError("Could not download the map " + name +
                                   ". Check your connection and start the game again.");
            // Stops the whole list, not just this map: later entries are not tried and finished_
            // stays unset. Bundles loaded so far remain in mapBundles.
            co_return;
        }
        mapBundles[name] = bundle;
        engine::Debug::Log("Successfully downloaded and cached: " + bundle->name());
        if ((display = zt_DownloadProgressUI::Instance())) {
            display->UpdateProgress(1, i);
            // Leaves the full bar visible for half a second; the cache path hides it at once.
            co_await engine::WaitForSeconds(0.5f);
            if ((display = zt_DownloadProgressUI::Instance())) display->ShowProgressUI(false);
        }
    }
    // Also reached straight away when the list is empty.
    finished_ = true;
    OnProcessCompleted.Raise();
}

}  // namespace Vantor
