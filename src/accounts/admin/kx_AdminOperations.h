#pragma once
// The coin operations of the admin player window: add to or take from one coin of the loaded
// player; the backend answers with the new total.

#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellBase.h"

namespace engine::ui {
class Dropdown;
class InputField;
}  // namespace engine::ui

namespace Vantor {

class kx_AdminOperations : public kx_SignwellBase {
public:
    engine::Ref<engine::ui::InputField> coinsInputField;
    engine::Ref<engine::ui::Dropdown> coinDropdown;  // one option per coin, in the game's coin order
    int pending = 0;  // coin requests not yet answered

    void SetupCoinWindow();
    // add: true adds, false takes away.
    void UpdateCoins(bool add);
    // The reply for that coin (public for the checks of its parsing).
    void OnCoinsReply(int coinID, const SignwellResult& result);
};

}  // namespace Vantor
