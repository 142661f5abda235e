#pragma once
// Binds a settings toggle to an integer preference under
// "{company}.{product}.{PrefsKey}".

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_PrefsLoader : public engine::Behaviour {
public:
    enum class ApplyType : int { Toogle = 0, Text = 1 };

    std::string PrefsKey;
    ApplyType m_Type = ApplyType::Toogle;
    bool DefaultBool = true;
    // Sets the toggle beside the loader (wired to the toggle by its owner).
    std::function<void(bool)> setToggle;

    std::string GetAppKey() const;
    void Awake() override;
    void LoadPrefs();
    // Bound to the toggle's change event.
    void Set(int v);
};

}  // namespace Vantor
