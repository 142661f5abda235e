#pragma once
// The bindings asset "InputManager": the selectable presets, the preset in
// use and its working copy (the stored list of the player, or the preset's
// own), with a look-up cache by action name. One per client, loaded on first
// use.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/StringHash.h"
#include "player/input/ButtonData.h"
#include "player/input/kx_InputKey.h"

namespace Vantor::InputManager {

class kx_InputData {
public:
    // The asset as stored: the presets and which one is in use (an index of
    // mappedOptions; -1: none).
    struct Asset {
        int Mapped = -1;
        bool useGamePadNavigation = true;
        bool runWithButton = true;
        std::string GamePadInputModule;
        std::string GamePadPointerTemplate;
        std::vector<ButtonMapped> mappedOptions;
        VANTOR_FIELDS(Asset, Mapped, useGamePadNavigation, runWithButton, GamePadInputModule, GamePadPointerTemplate,
                      mappedOptions)
    };

    static constexpr const char* kAssetName = "InputManager";
    static constexpr const char* KEYS = "vantor.input.bindings";

    // This client's bindings; null (logged) when the asset is missing.
    static kx_InputData* Instance();

    // The preset in use, or null when none is selected.
    std::optional<ButtonMapped> Mapped;
    bool useGamePadNavigation = true;
    bool runWithButton = true;
    std::string GamePadInputModule;
    std::string GamePadPointerTemplate;
    std::vector<ButtonMapped> mappedOptions;
    std::unique_ptr<ButtonMapped> mappedInstance;
    // Actions are read by name several times a frame: hashed, not ordered.
    std::unordered_map<std::string, ButtonData*, engine::StringHash, std::equal_to<>> cachedKeys;

    const std::optional<ButtonMapped>& DefaultMapped() const { return Mapped; }
    InputType inputType() const { return Mapped ? Mapped->inputType : InputType::Keyboard; }
    // "vantor.input.bindings.N" with N the preset's type number, or the bare
    // key without a preset.
    std::string MappedBindingKey() const;

    void Initialize();
    // The working copy: the preset's list, with the stored entries of the
    // player in place of the preset's (matched by action name).
    void LoadMapped();
    // Selects a preset of mappedOptions and reloads.
    void ChangeMapped(int mappedID);
    bool IsCached(const std::string& key);
    bool GetButton(const std::string& key);
    bool GetButtonDown(const std::string& key);
    bool GetButtonUp(const std::string& key);
    // The same through a key that remembers its entry.
    bool GetButton(const kx_InputKey& key);
    bool GetButtonDown(const kx_InputKey& key);
    bool GetButtonUp(const kx_InputKey& key);
    // "None" for an unknown action.
    std::string GetButtonName(const std::string& key);
    // Writes the whole working list under MappedBindingKey (not flushed).
    void SaveMappedInstance();
    void RevertMappedInstance() { LoadMapped(); }

    explicit kx_InputData(const Asset& asset);

private:
    // The key's entry, looked up by name only when the working list changed since.
    ButtonData* Find(const kx_InputKey& key);
    void ForgetCachedKeys();
    // Renewed with every working list (and per instance): remembered entries of another are stale.
    std::uint64_t epoch_ = 0;
};

}  // namespace Vantor::InputManager
