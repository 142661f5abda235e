/*
 * Changes one coin balance of the player loaded in the admin user panel. UpdateCoins validates the
 * amount, asks for confirmation and posts the request; OnCoinsReply reads the new total from the
 * answer and refreshes the panel. The dropdown position serves as the coin ID throughout, so
 * SetupCoinWindow has to list the coins in the order the game defines them. The pending count
 * rises with each post and falls with its reply.
 */
#include "accounts/admin/kx_AdminOperations.h"

#include "accounts/admin/kx_AdminUserPanel.h"
#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/config/VantorCoin.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"

namespace Vantor {

void kx_AdminOperations::SetupCoinWindow() {
    if (!coinDropdown) return;
    coinDropdown->ClearOptions();
    std::vector<std::string> names;
    if (const std::vector<VantorCoin>* coins = kx_Vantor::Coins::GetAllCoins())
        for (const VantorCoin& coin : *coins) names.push_back(coin.CoinName);
    coinDropdown->AddOptions(names);
}

void kx_AdminOperations::UpdateCoins(bool add) {
    const int amount = kx_DataBaseUtils::ToInt(coinsInputField ? coinsInputField->text() : std::string());
    // The amount is positive for both directions; the "key" field carries the direction. Taking 50
    // away sends values=50 with key=2, adding 50 sends key=1.
    if (amount <= 0) {
        engine::Debug::LogWarning("Coins have to be > 0 to request an update operation.");
        kx_AdminWindowManager::Log("Coins have to be > 0 to request an update operation.");
        return;
    }
    kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
    if (!panel || !panel->HasUserFetched()) {
        engine::Debug::LogWarning("There's not user selected.");
        return;
    }
    // The player, amount and coin are fixed before the question is asked, so editing the input or
    // dropdown while the dialog is open doesn't alter the request.
    const std::shared_ptr<LoginUserInfo> user = panel->CurrentUser();
    const int coinID = coinDropdown ? coinDropdown->value() : 0;
    engine::Ref<kx_AdminOperations> self(this);
    kx_AdminWindowManager::ShowConfirmationWindow("Confirm Operation", [self, user, amount, coinID, add] {
        // The dialog and the reply can both outlive this object, so each callback tests its
        // reference before touching members.
        if (!self) return;
        kx_AdminWindowManager::Log(engine::Format("Send: {0} to coinID {1}", amount, coinID));
        SignwellForm form = kx_DataBaseUtils::CreateWWWForm(false, true);
        kx_DataBaseUtils::AddSecureField(form, "id", user->ID);
        kx_DataBaseUtils::AddSecureField(form, "name", user->LoginName);
        kx_DataBaseUtils::AddSecureField(form, "typ", 6);
        kx_DataBaseUtils::AddSecureField(form, "values", amount);
        kx_DataBaseUtils::AddSecureField(form, "param", coinID);
        kx_DataBaseUtils::AddSecureField(form, "key", add ? 1 : 2);
        kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash(user->LoginName));
        engine::Ref<kx_AdminOperations> owner = self;
        ++self->pending;
        self->WebRequest().POST(self->GetURL(kx_SignwellDataBase::URLType::DataBase), std::move(form),
                                [owner, coinID](const SignwellResult& result) {
                                    if (!owner) return;
                                    // Lowered before the reply is examined, so errors and
                                    // unreadable answers also end the request.
                                    --owner->pending;
                                    owner->OnCoinsReply(coinID, result);
                                });
    });
}

void kx_AdminOperations::OnCoinsReply(int coinID, const SignwellResult& result) {
    if (const kx_SignwellDataBase* settings = SignwellSettings(); settings && settings->FullLogs) result.Print(false);
    if (result.isError()) {
        result.PrintError();
        kx_AdminWindowManager::Log("Error: " + result.ErrorText() + (result.Text().empty() ? "" : ": " + result.Text()));
        return;
    }
    if (result.resultState != SignwellResult::Status::Success) {
        result.Print(true);
        return;
    }
    // The answer is the whole balance, not the difference: after adding 50 to 100 the text is
    // "150", and that value replaces the local one.
    int total = 0;
    if (!engine::TryParseInt(result.Text(), total)) {
        engine::Debug::LogWarning("Unknown response: " + result.RawTextReadable());
        kx_AdminWindowManager::Log("Unknown response: " + result.RawTextReadable());
        return;
    }
    kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance();
    if (panel && panel->CurrentUser()) {
        panel->CurrentUser()->SetCoinLocally(coinID, total);
        panel->ShowUserInfo();
    }
    kx_AdminWindowManager::Log(engine::Format("User coins updated, the new total is: {0}", total));
    if (coinsInputField) {
        coinsInputField->SetText("0");
        // The input's parent object is hidden as well, which closes the entry area after a
        // successful update. On the error paths above it stays open with the typed amount.
        if (engine::Transform* parent = coinsInputField->transform()->parent()) parent->gameObject()->SetActive(false);
    }
}

}  // namespace Vantor
