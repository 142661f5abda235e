/*
 * Loads map bundles from files or memory and keeps the loaded ones in a list where each name
 * occurs once. The immediate loads parse the archive and pass it to Register(), which makes the
 * final checks and adds it to the list. The asynchronous ones only queue the request, and
 * OnFrameBegin() later runs it through the same functions. The static MapBundles functions forward
 * to the current engine's service, except WriteToFile(), which needs no service. Failed loads and
 * writes are logged and reported by a null pointer or false.
 */
#include "platform/scene/MapBundles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which Parse() then refuses.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Looked up at each call rather than cached, so it follows whichever engine is current.
MapBundleService& Service() { return Engine::Current().GetService<MapBundleService>(); }

}  // namespace

MapBundlePtr MapBundleService::Register(MapBundle bundle, std::string_view origin) {
    if (bundle.name().empty()) {
        Debug::LogError("Map bundle from " + std::string(origin) + " has no name and cannot be loaded.");
        return nullptr;
    }
    // Find() and Unload() go by name alone, so a second bundle with the same name could not be
    // reached.
    if (Find(bundle.name())) {
        Debug::LogError("Map bundle '" + bundle.name() + "' from " + std::string(origin) +
                        " cannot be loaded: a bundle with that name is already loaded.");
        return nullptr;
    }
    // Shared as const, so a bundle can't be edited through the pointers handed out.
    auto ptr = std::make_shared<const MapBundle>(std::move(bundle));
    loaded_.push_back(ptr);
    return ptr;
}

MapBundlePtr MapBundleService::LoadFromFile(const std::string& path) {
    auto bytes = ReadFile(path);
    if (!bytes) {
        Debug::LogError("Map bundle '" + path + "' could not be read.");
        return nullptr;
    }
    std::string error;
    auto bundle = MapBundle::Parse(*bytes, &error);
    if (!bundle) {
        Debug::LogError("Map bundle '" + path + "' is not valid: " + error + ".");
        return nullptr;
    }
    // A nameless archive is named after its file, so "maps/forest.bin" becomes "forest".
    // LoadFromMemory() has no file name to use, so there Register() refuses it.
    if (bundle->name().empty()) bundle->SetName(std::filesystem::path(path).stem().string());
    return Register(std::move(*bundle), "'" + path + "'");
}

MapBundlePtr MapBundleService::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string_view origin) {
    std::string error;
    auto bundle = MapBundle::Parse(bytes, &error);
    if (!bundle) {
        Debug::LogError("Map bundle from " + std::string(origin) + " is not valid: " + error + ".");
        return nullptr;
    }
    return Register(std::move(*bundle), origin);
}

std::shared_ptr<MapBundleLoadOperation> MapBundleService::LoadFromFileAsync(std::string path) {
    auto op = std::make_shared<MapBundleLoadOperation>();
    // OnFrameBegin() tells the two kinds of request apart by the path: a filled one means a file,
    // an empty one means the bytes.
    pending_.push_back({op, std::move(path), {}});
    return op;
}

std::shared_ptr<MapBundleLoadOperation> MapBundleService::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes) {
    auto op = std::make_shared<MapBundleLoadOperation>();
    pending_.push_back({op, {}, std::move(bytes)});
    return op;
}

void MapBundleService::OnFrameBegin() {
    // Takes the whole queue first, so a load requested while these run goes into the emptied list
    // and waits for the next call. It also keeps the loop's vector from growing under it.
    auto work = std::move(pending_);
    pending_.clear();
    for (PendingLoad& p : work) {
        // The reading and parsing happen here, inside the frame. The result is set before
        // Complete(), and a failed load completes too, with a null bundle.
        p.op->bundle_ = p.path.empty() ? LoadFromMemory(p.bytes) : LoadFromFile(p.path);
        p.op->Complete();
    }
}

MapBundlePtr MapBundleService::Find(std::string_view name) const {
    for (const auto& b : loaded_)
        if (b->name() == name) return b;
    return nullptr;
}

// If several bundles hold a scene of that name, the one loaded first is returned.
MapBundlePtr MapBundleService::FindWithScene(std::string_view sceneName) const {
    for (const auto& b : loaded_)
        if (b->FindScenePath(sceneName)) return b;
    return nullptr;
}

// Drops only the service's own reference. Anyone still holding the pointer keeps the bundle alive,
// and its name can be loaded again at once.
bool MapBundleService::Unload(std::string_view name) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& b) { return b->name() == name; });
    if (it == loaded_.end()) return false;
    loaded_.erase(it);
    return true;
}

MapBundlePtr MapBundles::LoadFromFile(const std::string& path) { return Service().LoadFromFile(path); }
MapBundlePtr MapBundles::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    return Service().LoadFromMemory(bytes);
}
std::shared_ptr<MapBundleLoadOperation> MapBundles::LoadFromFileAsync(std::string path) {
    return Service().LoadFromFileAsync(std::move(path));
}
std::shared_ptr<MapBundleLoadOperation> MapBundles::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes) {
    return Service().LoadFromMemoryAsync(std::move(bytes));
}
MapBundlePtr MapBundles::Find(std::string_view name) { return Service().Find(name); }
// Returns a copy of the list, so bundles can be unloaded while going through it.
std::vector<MapBundlePtr> MapBundles::GetAllLoaded() { return Service().loaded(); }
bool MapBundles::Unload(std::string_view name) { return Service().Unload(name); }
void MapBundles::UnloadAll() { Service().UnloadAll(); }

bool MapBundles::WriteToFile(const MapBundle& bundle, const std::string& path) {
    const std::vector<std::uint8_t> bytes = bundle.Serialize();
    // Truncates an existing file on opening, so its old contents are lost even if the write then
    // fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failure to open or write stays set in the stream, so this one check after the flush covers
    // all three steps.
    if (!out.flush()) {
        Debug::LogError("Map bundle '" + bundle.name() + "' could not be written to '" + path + "'.");
        return false;
    }
    return true;
}

}  // namespace engine
