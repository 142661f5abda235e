#pragma once
// A post-processing profile: the set of effects (at most one of each kind)
// with their settings. Shared asset, held by std::shared_ptr.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/PostProcessEffects.h"

namespace engine {

class PostProcessProfile {
public:
    PostProcessProfile() = default;
    PostProcessProfile(const PostProcessProfile& other);
    PostProcessProfile& operator=(const PostProcessProfile& other);
    static std::shared_ptr<PostProcessProfile> Create() { return std::make_shared<PostProcessProfile>(); }

    std::string name;

    // Adds the effect (or returns the one already there).
    template <class T>
    T* AddSettings() {
        if (T* existing = GetSetting<T>()) return existing;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        settings_.push_back(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetSetting() const {
        for (const auto& s : settings_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetSettings(T*& out) const {
        out = GetSetting<T>();
        return out != nullptr;
    }
    template <class T>
    bool HasSettings() const { return GetSetting<T>() != nullptr; }
    template <class T>
    void RemoveSettings() {
        for (auto it = settings_.begin(); it != settings_.end(); ++it)
            if (dynamic_cast<T*>(it->get())) {
                settings_.erase(it);
                return;
            }
    }
    const std::vector<std::unique_ptr<PostProcessEffectSettings>>& settings() const { return settings_; }

private:
    std::vector<std::unique_ptr<PostProcessEffectSettings>> settings_;
};

}  // namespace engine
