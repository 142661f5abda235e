#pragma once
// The list of short local notices (pickups and the like): each notice takes a
// new row that hides itself after showTime seconds.

#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/ui/UIListHandler.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::UI {

namespace Bindings {

// One notice row.
class kx_UILeftNotifier : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> m_Text;
    // Writes the text and hides the row's object after `showTime` seconds.
    void SetInfo(const std::string& message, float showTime);

private:
    static engine::Routine HideAfter(engine::Ref<kx_UILeftNotifier> self, float seconds);
};

}  // namespace Bindings

class kx_RoomNotificationsUI : public engine::Behaviour {
public:
    Internal::UIListHandler listHandler;
    float showTime = 5;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNotification(const std::string& message);
    kx_ListenerId listener_ = 0;
};

}  // namespace Vantor::Runtime::UI
