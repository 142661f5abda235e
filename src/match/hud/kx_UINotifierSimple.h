#pragma once
// A notice that shows its text for 3 s and hides again.

#include "match/hud/kx_UINotifierBase.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_UINotifierSimple : public kx_UINotifierBase {
public:
    static constexpr float kShowSeconds = 3;

    engine::Ref<engine::GameObject> uiRoot;
    engine::Ref<engine::ui::Text> notifierText;

    void Awake() override;
    void OnDisable() override;
    void Show(const std::string& message) override;
    float Hide() override;

private:
    static engine::Routine Display(engine::Ref<kx_UINotifierSimple> self);
    engine::Coroutine display_;
};

}  // namespace Vantor
