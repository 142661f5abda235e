#pragma once
// The current client's preferences: the values in memory, the changes not yet
// saved, and the store file "prefs.sqlite" in the preferences folder (the
// application's persistent data path unless set). The store is read on first
// use; changes are written by Save, when the application quits or is paused.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefValue.h"
#include "platform/prefs/PrefsStore.h"

namespace engine {

class PrefsService : public EngineService {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    explicit PrefsService(Engine& engine);
    ~PrefsService() override;

    // Saves pending changes to the current store, then uses `directory`.
    void SetDirectory(std::string directory);
    std::string directory() const;
    std::string filePath() const;

    void Set(const std::string& key, PrefValue value);
    // The value when the key holds one of that type.
    template <class T>
    std::optional<T> Get(std::string_view key) {
        const PrefValue* v = Find(key);
        if (!v) return std::nullopt;
        if (const T* t = std::get_if<T>(v)) return *t;
        return std::nullopt;
    }
    const PrefValue* Find(std::string_view key);
    bool Has(std::string_view key) { return Find(key) != nullptr; }
    void Delete(const std::string& key);
    void DeleteAll();
    bool Save();
    bool hasUnsavedChanges() const { return !pending_.empty(); }

    PrefsStore& store() { return store_; }

    void OnApplicationQuit() override { Save(); }
    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }

private:
    void EnsureLoaded();

    std::string directory_;
    bool loaded_ = false;
    std::map<std::string, PrefValue, std::less<>> values_;
    PrefsStore::Batch pending_;
    PrefsStore store_;
};

}  // namespace engine
