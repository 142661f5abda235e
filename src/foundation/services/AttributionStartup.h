#pragma once
// Start-up of the install-attribution SDK (start scene).

#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace Vantor {

class AttributionStartup : public engine::Behaviour {
public:
    void Start() override;
    static void DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL);
};

}  // namespace Vantor
