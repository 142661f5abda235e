#pragma once
// The current client's loaded map bundles, by bundle name. A bundle stays
// loaded until unloaded; objects already built from it are kept either way.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Engine.h"
#include "platform/scene/MapBundle.h"

namespace engine {

using MapBundlePtr = std::shared_ptr<const MapBundle>;

// Loading a bundle over the next frame.
class MapBundleLoadOperation : public AsyncOperation {
public:
    // The loaded bundle once done; empty when the load failed.
    const MapBundlePtr& bundle() const { return bundle_; }

private:
    friend class MapBundleService;
    MapBundlePtr bundle_;
};

class MapBundleService : public EngineService {
public:
    explicit MapBundleService(Engine& engine) : EngineService(engine) {}

    // A bundle without a name takes the file name without extension.
    MapBundlePtr LoadFromFile(const std::string& path);
    // `origin` names the bytes in log lines (e.g. the download address).
    MapBundlePtr LoadFromMemory(std::span<const std::uint8_t> bytes, std::string_view origin = "memory");
    std::shared_ptr<MapBundleLoadOperation> LoadFromFileAsync(std::string path);
    std::shared_ptr<MapBundleLoadOperation> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes);

    MapBundlePtr Find(std::string_view name) const;
    // The first loaded bundle (in load order) holding a scene of that name.
    MapBundlePtr FindWithScene(std::string_view sceneName) const;
    const std::vector<MapBundlePtr>& loaded() const { return loaded_; }
    bool Unload(std::string_view name);
    void UnloadAll() { loaded_.clear(); }

    void OnFrameBegin() override;

private:
    struct PendingLoad {
        std::shared_ptr<MapBundleLoadOperation> op;
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    MapBundlePtr Register(MapBundle bundle, std::string_view origin);

    std::vector<MapBundlePtr> loaded_;
    std::vector<PendingLoad> pending_;
};

// Static access in the style of the engine API.
struct MapBundles {
    static MapBundlePtr LoadFromFile(const std::string& path);
    static MapBundlePtr LoadFromMemory(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<MapBundleLoadOperation> LoadFromFileAsync(std::string path);
    static std::shared_ptr<MapBundleLoadOperation> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes);
    static MapBundlePtr Find(std::string_view name);
    static std::vector<MapBundlePtr> GetAllLoaded();
    static bool Unload(std::string_view name);
    static void UnloadAll();
    // Writes a bundle file (false and an error in the log on failure).
    static bool WriteToFile(const MapBundle& bundle, const std::string& path);
};

}  // namespace engine
