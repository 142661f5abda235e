#pragma once
// The sign-in scene's loading window: a panel with one line of text shown over the sign-in
// windows while a request runs.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_SignwellLoadingWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // shown and hidden; this object when unset
    engine::Ref<engine::ui::Text> text;

    // The scene's loading window, or null.
    static kx_SignwellLoadingWindow* Instance();

    void SetText(const std::string& message);
    void SetActive(bool active);
    bool isShowing() const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* Panel() const;
};

}  // namespace Vantor
