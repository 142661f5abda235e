/*
 * Builds a client's working list of bindings from a preset and the player's stored entries, and
 * answers button queries from it. The list is loaded on the first read or by Initialize. Both
 * cachedKeys and the kx_InputKey objects hold raw pointers into it, the first looked up by name,
 * the second checked by epoch. Replacing or resizing the list therefore requires clearing the
 * cache and renewing the epoch together, as LoadMapped does.
 */
#include "player/input/kx_InputData.h"

#include <unordered_set>

#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"

namespace Vantor::InputManager {

namespace {

// The client's bindings live as long as the client.
class InputDataStore : public engine::EngineService {
public:
    explicit InputDataStore(engine::Engine& engine) : EngineService(engine) {}
    bool loaded = false;
    std::unique_ptr<kx_InputData> data;
};

// One counter per client thread, so no two working lists a key may have seen share an epoch.
std::uint64_t NextEpoch() {
    thread_local std::uint64_t last = 0;
    return ++last;
}

}  // namespace

kx_InputData* kx_InputData::Instance() {
    auto& store = engine::Engine::Current().GetService<InputDataStore>();
    if (!store.loaded) {
        // Set before the attempt: after a failure the data stays null, and later calls return null
        // without loading or logging again.
        store.loaded = true;
        auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
        if (!assets.Exists(kAssetName)) {
            engine::Debug::LogError("The input bindings asset \"InputManager\" is missing; no action can be read.");
        } else if (auto asset = engine::Assets::Load<Asset>(kAssetName)) {
            store.data = std::make_unique<kx_InputData>(*asset);
        }
    }
    return store.data.get();
}

kx_InputData::kx_InputData(const Asset& asset)
    : useGamePadNavigation(asset.useGamePadNavigation),
      runWithButton(asset.runWithButton),
      GamePadInputModule(asset.GamePadInputModule),
      GamePadPointerTemplate(asset.GamePadPointerTemplate),
      mappedOptions(asset.mappedOptions),
      epoch_(NextEpoch()) {
    // With three presets, 0 to 2 select one, -1 leaves none without a message, and 3 leaves none
    // with a warning.
    if (asset.Mapped >= 0 && asset.Mapped < static_cast<int>(mappedOptions.size()))
        Mapped = mappedOptions[static_cast<std::size_t>(asset.Mapped)];
    else if (asset.Mapped >= 0)
        engine::Debug::LogWarningFormat("The input bindings asset selects preset {0}, which does not exist; no preset is used.",
                                        asset.Mapped);
}

// The key uses the preset's type, not its index, so presets of the same type share one stored
// list.
std::string kx_InputData::MappedBindingKey() const {
    if (!Mapped) return KEYS;
    return engine::Format("{0}.{1}", KEYS, static_cast<int>(Mapped->inputType));
}

void kx_InputData::ForgetCachedKeys() {
    cachedKeys.clear();
    epoch_ = NextEpoch();
}

void kx_InputData::Initialize() {
    ForgetCachedKeys();
    mappedInstance.reset();
    LoadMapped();
}

void kx_InputData::LoadMapped() {
    // The cache points into the working list it replaces.
    ForgetCachedKeys();
    // A copy, so edits to the working list leave the preset untouched.
    mappedInstance = std::make_unique<ButtonMapped>(Mapped ? *Mapped : ButtonMapped{});
    const std::string key = MappedBindingKey();
    if (!engine::PlayerPrefs::HasKey(key)) return;

    InputManager::Mapped stored;
    const engine::JsonReadResult read = engine::FromJsonText(engine::PlayerPrefs::GetString(key), stored);
    if (!read.ok()) {
        const std::string why = !read.parsed ? read.parseError : read.errors.front();
        engine::Debug::LogWarningFormat(
            "The stored input bindings under \"{0}\" cannot be read ({1}); the preset's own list is used.", key, why);
        return;
    }
    // Stored entries win by action name; actions the stored list lacks (added
    // to the preset since it was saved) keep the preset's inputs.
    std::vector<ButtonData> merged;
    std::unordered_set<std::string> taken;
    // The preset's order is kept. With preset actions Fire, Jump, Run and stored Jump, Fire, Wave,
    // the result is Fire and Jump as stored, Run from the preset, then Wave from the second loop.
    // Among entries with the same name the first one is used.
    for (const ButtonData& preset : mappedInstance->ButtonMap()) {
        const ButtonData* chosen = &preset;
        for (const ButtonData& mine : stored.ButtonMap)
            if (mine.KeyName == preset.KeyName) {
                chosen = &mine;
                break;
            }
        if (taken.insert(chosen->KeyName).second) merged.push_back(*chosen);
    }
    for (const ButtonData& mine : stored.ButtonMap)
        if (taken.insert(mine.KeyName).second) merged.push_back(mine);
    // Replaced only now because the first loop reads the old list; nothing was looked up since the
    // cache was cleared, so it holds no pointers into that list.
    mappedInstance->ButtonMap() = std::move(merged);
}

void kx_InputData::ChangeMapped(int mappedID) {
    if (mappedID < 0 || mappedID >= static_cast<int>(mappedOptions.size())) {
        engine::Debug::LogErrorFormat("There is no input preset {0}; the preset in use is kept.", mappedID);
        return;
    }
    // Must precede Initialize, which takes both the list and the storage key from Mapped.
    Mapped = mappedOptions[static_cast<std::size_t>(mappedID)];
    Initialize();
    // A gamepad preset would reset the desktop cursor image here; phones have none.
}

// More than a test: it loads the working list if needed and caches a pointer to the first entry
// with that name. Misses are not cached, so an unknown name is searched and logged on each call.
bool kx_InputData::IsCached(const std::string& key) {
    if (!mappedInstance) Initialize();
    if (cachedKeys.count(key)) return true;
    for (ButtonData& data : mappedInstance->ButtonMap())
        if (data.KeyName == key) {
            cachedKeys[key] = &data;
            return true;
        }
    engine::Debug::Log("Key <color=yellow>" + key + "</color> has not been mapped in the InputManager.");
    return false;
}

namespace {

// The action's entry: one look-up of the cache when it is there (actions are
// read several times a frame), else as IsCached finds and logs it.
ButtonData* Cached(kx_InputData& input, const std::string& key) {
    if (input.mappedInstance) {
        const auto it = input.cachedKeys.find(key);
        if (it != input.cachedKeys.end()) return it->second;
    }
    return input.IsCached(key) ? input.cachedKeys[key] : nullptr;
}

}  // namespace

bool kx_InputData::GetButton(const std::string& key) {
    ButtonData* data = Cached(*this, key);
    return data && data->isButton();
}
bool kx_InputData::GetButtonDown(const std::string& key) {
    ButtonData* data = Cached(*this, key);
    return data && data->isButtonDown();
}
bool kx_InputData::GetButtonUp(const std::string& key) {
    ButtonData* data = Cached(*this, key);
    return data && data->isButtonUp();
}

ButtonData* kx_InputData::Find(const kx_InputKey& key) {
    if (key.epoch_ == epoch_ && mappedInstance) return key.data_;
    ButtonData* data = Cached(*this, key.name());
    // An unknown action is looked up (and reported) again on each read, as by name.
    if (data) {
        key.data_ = data;
        // Read after Cached, which may load the list and renew the epoch. A thread's first
        // instance starts at 1 and its first load ends at 3, since Initialize and LoadMapped each
        // renew it; the key keeps 3, and a preset change to 5 forces a new look-up.
        key.epoch_ = epoch_;
    }
    return data;
}

bool kx_InputData::GetButton(const kx_InputKey& key) {
    ButtonData* data = Find(key);
    return data && data->isButton();
}
bool kx_InputData::GetButtonDown(const kx_InputKey& key) {
    ButtonData* data = Find(key);
    return data && data->isButtonDown();
}
bool kx_InputData::GetButtonUp(const kx_InputKey& key) {
    ButtonData* data = Find(key);
    return data && data->isButtonUp();
}

std::string kx_InputData::GetButtonName(const std::string& key) {
    // Checking first matters: operator[] on an unknown name would insert a null entry that later
    // reads take for a cached one.
    if (!IsCached(key)) return "None";
    return cachedKeys[key]->GetInputName();
}

// Entries the player never changed are stored too, so from then on they win over later changes to
// the preset's inputs.
void kx_InputData::SaveMappedInstance() {
    if (!mappedInstance) Initialize();
    engine::PlayerPrefs::SetString(MappedBindingKey(), engine::ToJsonText(mappedInstance->mapped));
}

}  // namespace Vantor::InputManager
