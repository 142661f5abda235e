#pragma once
// A placeholder text that stays visible while its parent panel holds nothing
// but itself; clicking it opens `url`.

#include <string>

#include "platform/core/Engine.h"

namespace Vantor::Internal {

class kx_MissingAddonText : public engine::Behaviour {
public:
    std::string url;
    int activeIfChilds = 1;

    void Awake() override;
    // Click handler.
    void OpenUrl();
};

}  // namespace Vantor::Internal
