#pragma once
// The current client's configuration assets: JSON files in the data folder,
// one per asset name ("GameData" is GameData.json, "Ad Data" is "Ad Data.json").
//
// The data folder is, in this order: the one set with SetDataDirectory, the
// environment variable VANTOR_DATA_DIR, or the build's copy of data/.
//
// An asset type is a record (VANTOR_FIELDS) whose members carry their coded
// defaults. Loading fills a new record from the file: a missing field keeps
// its default, a value of the wrong kind keeps its default with a warning, a
// missing file gives the defaults with a warning, and a file that is not JSON
// gives the defaults with an error naming the file, the line and the column.
// A loaded asset is shared and read-only; loading it again gives the same one.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/AssetLoadOperation.h"
#include "platform/core/Engine.h"
#include "platform/data/JsonRecord.h"

namespace engine {

class AssetService : public EngineService {
public:
    static constexpr const char* kDataDirVariable = "VANTOR_DATA_DIR";

    explicit AssetService(Engine& engine) : EngineService(engine) {}

    // Empty: back to the environment variable or the build's copy. Forgets
    // the assets loaded so far.
    void SetDataDirectory(std::string directory);
    std::string dataDirectory() const;
    // The asset's file; empty for a name that cannot be an asset (absolute,
    // with "..", "\" or control characters).
    std::filesystem::path PathOf(std::string_view name) const;
    bool Exists(std::string_view name) const;

    template <class T>
    std::shared_ptr<const T> Load(std::string_view name) {
        const Key key{std::type_index(typeid(T)), std::string(name)};
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const T>(it->second);
        auto asset = std::make_shared<T>();
        if (std::optional<Json> document = ReadDocument(name)) {
            JsonReadResult read = FromJson(*document, *asset);
            ReportFieldProblems(name, read.errors);
        }
        cache_[key] = asset;
        return asset;
    }

    // A new record read from the file now, neither taken from nor kept in the
    // shared copies (for assets whose file may change while the game runs).
    template <class T>
    std::shared_ptr<const T> LoadFresh(std::string_view name) {
        auto asset = std::make_shared<T>();
        if (std::optional<Json> document = ReadDocument(name)) {
            JsonReadResult read = FromJson(*document, *asset);
            ReportFieldProblems(name, read.errors);
        }
        return asset;
    }

    // Done at the start of the next frame.
    template <class T>
    std::shared_ptr<AssetLoadOperation<T>> LoadAsync(std::string_view name) {
        auto op = std::make_shared<AssetLoadOperation<T>>(std::string(name));
        pending_.push_back([this, op] { op->Finish(Load<T>(op->name())); });
        return op;
    }

    void ClearCache() { cache_.clear(); }
    void OnFrameBegin() override;

private:
    using Key = std::pair<std::type_index, std::string>;

    // The parsed file, or nothing (logged) when it is missing or malformed.
    std::optional<Json> ReadDocument(std::string_view name);
    void ReportFieldProblems(std::string_view name, const std::vector<std::string>& problems);

    std::string directory_;
    std::map<Key, std::shared_ptr<const void>> cache_;
    std::vector<std::function<void()>> pending_;
};

// Static access in the style of the engine API.
struct Assets {
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        return Engine::Current().GetService<AssetService>().Load<T>(name);
    }
    template <class T>
    static std::shared_ptr<const T> LoadFresh(std::string_view name) {
        return Engine::Current().GetService<AssetService>().LoadFresh<T>(name);
    }
    template <class T>
    static std::shared_ptr<AssetLoadOperation<T>> LoadAsync(std::string_view name) {
        return Engine::Current().GetService<AssetService>().LoadAsync<T>(name);
    }
    static void SetDataDirectory(std::string directory);
    static std::string dataDirectory();
    static std::filesystem::path PathOf(std::string_view name);
    static bool Exists(std::string_view name);
};

}  // namespace engine
