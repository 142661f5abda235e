#pragma once
// The lobby chat's message view: the single instance is the one made last,
// and a send moves its scroll view to the bottom.

#include "platform/core/Engine.h"
#include "platform/ui/ScrollRect.h"

namespace Vantor {

class kx_LobbyChatScroll : public engine::Behaviour {
public:
    static kx_LobbyChatScroll* Instance();

    engine::Ref<engine::ui::ScrollRect> scrollRect;

    void Awake() override;
    void ScrollToBottom();
};

}  // namespace Vantor
