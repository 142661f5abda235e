/*
 * Awake publishes the newest view in a thread-local reference, through which kx_LobbyChat finds it
 * and scrolls it down.
 */
#include "accounts/lobby/chat/kx_LobbyChatScroll.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_LobbyChatScroll> t_instance;
}

kx_LobbyChatScroll* kx_LobbyChatScroll::Instance() { return t_instance.get(); }

void kx_LobbyChatScroll::Awake() {
    t_instance = this;
    if (!scrollRect) scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void kx_LobbyChatScroll::ScrollToBottom() {
    // Repeats Awake's lookup in case the reference is still unset.
    if (!scrollRect) scrollRect = GetComponent<engine::ui::ScrollRect>();
    if (engine::ui::ScrollRect* view = scrollRect.get()) view->SetNormalizedPosition(engine::Vector2(0, 0));
}

}  // namespace Vantor
