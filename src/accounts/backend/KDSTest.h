#pragma once
// A developer aid kept out of every scene: a button that writes the signed-in account's kills,
// deaths and score columns with the values set here (absolute values, not added to the totals).

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace Vantor {

class KDSTest : public engine::Behaviour {
public:
    int kills = 0;
    int deaths = 0;
    int scores = 0;
    // Clicking it sends the values (SendData).
    engine::Ref<engine::ui::Button> button;

    // The three columns through UpdateUserData when an account is signed in; else a log line.
    void SendData();

    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace Vantor
