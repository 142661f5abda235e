/*
 * Keeps preferences in a memory map and collects changes in a batch until they are saved. The
 * first access loads the store into the map; later reads use only memory. Each change updates both
 * map and batch, and a successful save empties the batch.
 */
#include "platform/prefs/PrefsService.h"

#include <filesystem>

#include "platform/app/Application.h"

namespace engine {

PrefsService::PrefsService(Engine& engine) : EngineService(engine) {}

PrefsService::~PrefsService() {
    // Changes made after the quit hooks ran still reach the store.
    if (engine().hasQuit() && !pending_.empty()) Save();
}

void PrefsService::SetDirectory(std::string directory) {
    if (loaded_ && !pending_.empty()) Save();
    store_.Close();
    values_.clear();
    pending_ = {};
    // The next access opens the store in the new folder.
    loaded_ = false;
    directory_ = std::move(directory);
}

std::string PrefsService::directory() const {
    return directory_.empty() ? Application::persistentDataPath() : directory_;
}

std::string PrefsService::filePath() const { return (std::filesystem::path(directory()) / kFileName).string(); }

void PrefsService::EnsureLoaded() {
    if (loaded_) return;
    // Set before opening, so a store that fails to open is not tried again on every access.
    loaded_ = true;
    const std::string path = filePath();
    std::string error;
    if (!store_.Open(path, &error)) {
        Debug::LogError("Preferences: cannot open the store '" + path + "': " + error +
                        ". Preferences are kept in memory only.");
        return;
    }
    // Open can succeed and still report an error, when a damaged store was replaced by an empty
    // one.
    if (!error.empty()) Debug::LogError("Preferences: " + error + "; starting with empty preferences.");
    std::vector<std::string> skipped;
    for (auto& [key, value] : store_.LoadAll(&skipped)) values_.emplace(key, std::move(value));
    for (const std::string& key : skipped)
        Debug::LogWarning("Preferences: the stored value of '" + key + "' is not readable and was skipped.");
}

const PrefValue* PrefsService::Find(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PrefsService::Set(const std::string& key, PrefValue value) {
    EnsureLoaded();
    // A key is never in both sets, so its latest change decides.
    pending_.deletes.erase(key);
    pending_.writes[key] = value;
    values_[key] = std::move(value);
}

void PrefsService::Delete(const std::string& key) {
    EnsureLoaded();
    pending_.writes.erase(key);
    // Nothing is recorded when the key is unknown or the whole table will be cleared anyway:
    // DeleteAll, Set and Delete of one key leave just clearAll.
    if (values_.erase(key) > 0 && !pending_.clearAll) pending_.deletes.insert(key);
}

void PrefsService::DeleteAll() {
    EnsureLoaded();
    values_.clear();
    pending_ = {};
    pending_.clearAll = true;
}

bool PrefsService::Save() {
    EnsureLoaded();
    if (pending_.empty()) return true;
    if (!store_.isOpen()) return false;
    std::string error;
    if (!store_.Write(pending_, &error)) {
        Debug::LogError("Preferences: saving to '" + store_.path() + "' failed: " + error +
                        ". The changes stay pending.");
        return false;
    }
    // Cleared only after a successful write, so a failed save can be repeated with the same
    // changes.
    pending_ = {};
    return true;
}

}  // namespace engine
