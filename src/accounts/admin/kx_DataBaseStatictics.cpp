/*
 * Fetches the backend's figures and writes them into four labels. Start decides whether the
 * request can go out at once or must wait for the server's public key, GetDataBaseStats builds and
 * posts the form, and OnStatsReply splits the answer. The loading overlay is raised only when the
 * request is made, so a wait for a key that never comes does not leave it on screen.
 */
#include "accounts/admin/kx_DataBaseStatictics.h"

#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "accounts/backend/kx_SignwellSecurity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/Split.h"
#include "platform/ui/Text.h"

namespace Vantor {

// Built on first use and then reused; the panel owns it through runner_, so it is destroyed with
// the panel.
kx_SignwellWebRequest& kx_DataBaseStatictics::Runner() {
    if (!runner_) runner_ = std::make_unique<kx_SignwellWebRequest>(this);
    return *runner_;
}

void kx_DataBaseStatictics::Start() {
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings || !settings->PeerToPeerEncryption) {
        GetDataBaseStats();
        return;
    }
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db) db = engine::GameObject::Create("DataBase")->AddComponent<kx_DataBase>();
    // A key that an earlier request already left in the database object is used again instead of
    // asking for a new one.
    if (!db->RSAPublicKey.empty()) {
        GetDataBaseStats();
        return;
    }
    kx_SignwellSecurity* security = kx_SignwellSecurity::Instance();
    if (!security) security = gameObject()->AddComponent<kx_SignwellSecurity>();
    engine::Ref<kx_DataBaseStatictics> self(this);
    security->RequestRSAPublicKey([self](const std::string& key) {
        // No key, no request: its secure fields could not be sent.
        if (!self) return;
        if (key.empty()) {
            engine::Debug::LogWarning("The server statistics need the server's key; none came.");
            return;
        }
        self->GetDataBaseStats();
    });
}

// With peer to peer encryption on, the public key has to be there before this is called; Start
// sees to that order.
void kx_DataBaseStatictics::GetDataBaseStats() {
    kx_AdminWindowManager::SetLoading(true);
    SignwellForm form;
    form.AddField("sid", kx_DataBaseUtils::GetAnalyticsSessionID());
    kx_DataBaseUtils::AddSecureField(form, "name", "admin");
    kx_DataBaseUtils::AddSecureField(form, "type", 6);
    // The hash is made from the same text as the name field, so the two must be changed together.
    kx_DataBaseUtils::AddSecureField(form, "hash", kx_DataBaseUtils::CreateSecretHash("admin"));
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    const std::string url = settings ? settings->GetUrl(kx_SignwellDataBase::URLType::Admin) : std::string();
    engine::Ref<kx_DataBaseStatictics> self(this);
    Runner().POST(url, std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnStatsReply(result);
    });
}

void kx_DataBaseStatictics::OnStatsReply(const SignwellResult& result) {
    kx_AdminWindowManager::SetLoading(false);
    // Set for failures as well: it tells that the wait is over, not that the labels hold figures.
    answered = true;
    if (result.isError()) {
        engine::Debug::Log(result.RawText());
        result.PrintError();
        return;
    }
    if (result.resultState != SignwellResult::Status::Success) {
        result.Print(true);
        return;
    }
    // The readable text: an encrypted reply holds its separators only once decrypted.
    const std::vector<std::string> parts = engine::Split(result.RawTextReadable(), '|');
    const auto set = [](const engine::Ref<engine::ui::Text>& label, const std::string& text) {
        if (label) label->SetText(text);
    };
    // Index 4 is read below, so five parts are the minimum. For "x|120|15|3|5400" the labels get
    // 120 players, 15 of the last day, 3 banned, and 5400 passed through TimeFormat; the first
    // part is not used.
    if (parts.size() < 5) {
        engine::Debug::LogWarning("The server statistics reply is too short: " + std::to_string(parts.size()) + " parts.");
        for (const auto* label : {&PlayersCountText, &LastPlayersCountText, &BanPlayersCountText, &GamePlayTimeText})
            set(*label, "-");
        return;
    }
    set(PlayersCountText, parts[1]);
    set(LastPlayersCountText, parts[2]);
    set(BanPlayersCountText, parts[3]);
    set(GamePlayTimeText, kx_DataBaseUtils::TimeFormat(static_cast<float>(kx_DataBaseUtils::ToInt(parts[4]))));
}

}  // namespace Vantor
