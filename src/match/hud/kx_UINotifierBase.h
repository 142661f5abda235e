#pragma once
// A HUD text notice: shown with a message, hidden again.

#include <string>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_UINotifierBase : public engine::Behaviour {
public:
    virtual void Show(const std::string& message) = 0;
    // Hides the notice; the seconds the hiding takes.
    virtual float Hide() { return 0; }
};

}  // namespace Vantor
