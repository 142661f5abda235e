// The account client's saves: each builds its form now (with the signed-in account's values)
// and reads its reply in turn through the outbox. A reply changes the record only while the
// account it was made for is still the signed-in one.
#include <cmath>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/config/VantorCoin.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/text/NumberParse.h"

namespace Vantor {

namespace {

// False when there are no account settings, so missing settings mean quieter logs and not a null
// dereference.
bool FullLogs() {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    return settings && settings->FullLogs;
}

// The record the reply may change: the one the save was made for, while it is signed in.
struct Owner {
    // Weak, so a save still waiting for its reply does not keep the record of a signed-out account
    // alive.
    std::weak_ptr<LoginUserInfo> user;
    std::uint64_t generation = 0;

    static Owner Current() { return {kx_DataBase::LocalUserInstance(), kx_DataBase::AccountGeneration()}; }
    // Two tests are needed: the generation rejects a record that still exists after the account
    // has changed, and lock() covers one that has been freed. Both cases give null, so callers
    // check the result before they write.
    std::shared_ptr<LoginUserInfo> Record() const {
        if (generation != kx_DataBase::AccountGeneration()) return nullptr;
        return user.lock();
    }
};

// The coin, purchase and play-time replies call this after writing the record, so whoever listens
// reads the new values. Without an account client it does nothing.
void FireUpdate() {
    if (kx_DataBase* db = kx_DataBase::Instance()) db->FireUpdateData();
}

// The whole text as an int; nothing for other text or a total beyond int.
std::optional<int> WholeNumber(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    int value = 0;
    // For blank text start equals the size, which substr accepts, giving an empty view. A reply of
    // " 1500\r\n" is cut down to "1500" and gives 1500.
    if (!engine::TryParseInt(std::string_view(text).substr(start), value)) return std::nullopt;
    return value;
}

}  // namespace

// Stores one text under a key for the signed-in account; with nobody signed in the callback gets
// false at once and nothing is sent. The key "meta" is a case of its own: the request's kind and
// the field holding the text are both called "meta", while the form carries "key" and "data"
// either way.
void kx_DataBase::SaveValue(const std::string& key, const std::string& value, std::function<void(bool)> callBack,
                            bool forceClearData) {
    if (!LocalUser) {
        if (callBack) callBack(false);
        return;
    }
    AccountRequest request(key == "meta" ? "meta" : "value", {{"key", key}}, std::move(callBack));
    if (key != "meta") request.fields["data"] = value;
    else request.fields["meta"] = value;
    request.form = CreateForm(FormHashParm::Name, true);
    kx_DataBaseUtils::AddSecureField(request.form, "typ", 8);
    kx_DataBaseUtils::AddSecureField(request.form, "id", LocalUser->ID);
    kx_DataBaseUtils::AddSecureField(request.form, "key", key);
    // A text too long for the RSA key would come back empty inside AddSecureField and mark the
    // form as refused. The clear path has no such limit and ignores the encryption setting;
    // SaveUserMetaData takes it.
    if (forceClearData) request.form.AddField("data", value);
    else kx_DataBaseUtils::AddSecureField(request.form, "data", value);
    request.onReply = [key](const SignwellResult& result) {
        if (result.isError()) result.PrintError();
        else if (result.resultState != SignwellResult::Status::Success) result.Print(false);
        else engine::Debug::Log(key + " value saved!");
        return result.resultState == SignwellResult::Status::Success;
    };
    Send(std::move(request));
}

void kx_DataBase::SaveUserMetaData(std::function<void(bool)> callback) {
    if (!LocalUser) {
        if (callback) callback(false);
        return;
    }
    // The metadata becomes text here, so changes made to it after this call are not part of this
    // save.
    SaveValue("meta", LocalUser->metaData.ToString(), std::move(callback), true);
}

void kx_DataBase::UpdateUserData(const SignwellUpdateFields& fieldsToUpdate, std::function<void(bool)> callback) {
    if (!LocalUser || !isLogged || isGuest) {
        engine::Debug::LogWarning("To save data user have to be log-in.");
        return;
    }
    engine::Json what = engine::Json::object();
    // A value that reads as an int goes into the request as a JSON number and the rest stay text:
    // "25" becomes 25, "gold" stays "gold". A column listed twice keeps its last value here.
    for (const auto& entry : fieldsToUpdate.entries()) {
        int number = 0;
        if (engine::TryParseInt(entry.Value, number)) what[entry.Key] = number;
        else what[entry.Key] = entry.Value;
    }
    // Exactly these three columns make a "kds" request; kills, deaths, score and a fourth column
    // make a plain "columns" one, hence the size test. This has to be worked out before the next
    // statement moves what away.
    const bool kds = what.size() == 3 && what.contains("kills") && what.contains("deaths") && what.contains("score");
    AccountRequest request(kds ? "kds" : "columns", std::move(what), std::move(callback));
    request.form.AddField("sid", kx_DataBaseUtils::GetAnalyticsSessionID());
    // The hash covers the login name, the subject CreateWWWForm uses in its Name mode, so it must
    // match the "name" field added next.
    request.form.AddField("hash", kx_DataBaseUtils::CreateSecretHash(LocalUser->LoginName));
    kx_DataBaseUtils::AddSecureField(request.form, "name", LocalUser->LoginName);
    kx_DataBaseUtils::AddSecureField(request.form, "id", LocalUser->ID);
    kx_DataBaseUtils::AddSecureField(request.form, "typ", 1);
    fieldsToUpdate.AddToWebForm(request.form);
    // Copied for the log line, because LocalUser may be another account or none by the time the
    // reply is read.
    const std::string nick = LocalUser->NickName;
    request.onReply = [nick](const SignwellResult& result) {
        if (result.isError()) {
            result.PrintError();
            return false;
        }
        if (FullLogs()) result.Print(false);
        if (result.resultState == SignwellResult::Status::Fail)
            engine::Debug::Log("Update user data fail, that could be caused to the data sent were the same that the one already saved.");
        const bool success = result.resultState == SignwellResult::Status::Success;
        if (success) {
            engine::Debug::LogFormat("Data update successfully for user: {0}", nick);
            FireUpdate();
        }
        return success;
    };
    Send(std::move(request));
}

// Sends an amount and an operation, not a new balance. The local balance stays as it was until the
// reply brings the server's total.
void kx_DataBase::UpdateUserCoins(int coins, int coinID, SignwellCoinsOp op, std::function<void(bool)> callback) {
    if (!IsUserLogged()) return;
    if (op == SignwellCoinsOp::Deduct && GetCoin(coinID) - coins <= 0)
        engine::Debug::LogWarning("User wallet shouldn't be negatived.");
    AccountRequest request("coins", {{"amount", coins}, {"coin", coinID}}, std::move(callback));
    // The request's own fields name the operation for a deduction alone, while the form sends it
    // in "key" for each operation.
    if (op == SignwellCoinsOp::Deduct) request.fields["op"] = static_cast<int>(op);
    request.form = CreateForm(FormHashParm::Name, true);
    kx_DataBaseUtils::AddSecureField(request.form, "id", LocalUser->ID);
    kx_DataBaseUtils::AddSecureField(request.form, "typ", 6);
    kx_DataBaseUtils::AddSecureField(request.form, "values", coins);
    kx_DataBaseUtils::AddSecureField(request.form, "param", coinID);
    kx_DataBaseUtils::AddSecureField(request.form, "key", static_cast<int>(op));
    // The owner is taken now, before sending; taken inside the handler it would be whoever is
    // signed in when the reply arrives, and the total could land in the wrong record.
    request.onReply = [owner = Owner::Current(), coinID](const SignwellResult& result) {
        if (result.isError()) {
            engine::Debug::LogWarning(result.RawText());
            result.PrintError();
            return false;
        }
        if (FullLogs()) result.Print(false);
        bool updated = false;
        if (result.resultState != SignwellResult::Status::Success) {
            result.Print(true);
        } else if (std::optional<int> total = WholeNumber(result.Text())) {
            if (auto record = owner.Record()) {
                // The total comes from the reply and not from local balance plus coins, so changes
                // the server made in between are included.
                record->SetCoinLocally(coinID, *total);
                engine::Debug::LogFormat("User coins updated, the new total is: {0}", *total);
                kx_EventHandler::DispatchCoinUpdate(VantorCoin{});
                FireUpdate();
            }
            // Also reached when the account has changed meanwhile: the server accepted the save,
            // and just the local record is left alone.
            updated = true;
        } else {
            // Success without a readable total is reported as false here, unlike in
            // SetCoinPurchase.
            engine::Debug::LogWarning("Unknown response: " + result.RawText());
        }
        return updated;
    };
    Send(std::move(request));
}

void kx_DataBase::SetClanScore(int newScore) {
    if (!LocalUser || !LocalUser->HaveAClan()) return;
    AccountRequest request("clan_score", {{"clan", LocalUser->Clan->ClanID}, {"score", newScore}});
    // The one save in this group that picks its script; the others leave the request's default.
    request.script = kx_SignwellDataBase::URLType::Clans;
    request.form.AddField("type", 99);
    request.form.AddField("hash", GetUserToken());
    request.form.AddField("clanID", LocalUser->Clan->ClanID);
    request.form.AddField("settings", newScore);
    request.onReply = [](const SignwellResult& result) {
        // This reply is judged by its text: "done" anywhere in it means success, and resultState
        // is not looked at.
        const bool done = !result.isError() && result.Text().find("done") != std::string::npos;
        if (result.isError()) result.PrintError();
        else if (done) engine::Debug::Log("Clan Score update");
        else engine::Debug::LogWarning("Unexpected response: " + result.Text());
        return done;
    };
    Send(std::move(request));
}

void kx_DataBase::SetCoinPurchase(const CoinPurchaseData& data, std::function<void(bool)> callback) {
    if (!IsUserLogged()) {
        if (callback) callback(false);
        return;
    }
    // Built once, so the request's fields and the form carry the identical text.
    const std::string json = engine::ToJsonText(data);
    AccountRequest request("purchase", {{"data", json}}, std::move(callback));
    request.form = CreateForm(FormHashParm::Name, true);
    kx_DataBaseUtils::AddSecureField(request.form, "typ", 7);
    kx_DataBaseUtils::AddSecureField(request.form, "id", LocalUser->ID);
    request.form.AddField("data", json);
    // coinID is copied out because data is the caller's reference and may be gone when the reply
    // is read.
    request.onReply = [owner = Owner::Current(), coinID = data.coinID](const SignwellResult& result) {
        result.Print(false);
        const bool success = result.resultState == SignwellResult::Status::Success;
        if (success) {
            if (std::optional<int> total = WholeNumber(result.Text())) {
                if (auto record = owner.Record()) {
                    record->SetCoinLocally(coinID, *total);
                    kx_EventHandler::DispatchCoinUpdate(VantorCoin{});
                    FireUpdate();
                }
            } else {
                // The purchase still counts as successful, since the status alone decides that;
                // the local balance just stays at its old value.
                engine::Debug::LogWarning("Unknown response: " + result.RawText());
            }
        }
        return success;
    };
    Send(std::move(request));
}

void kx_DataBase::RecordTime() { StartPlayTime = engine::Time::unscaledTime(); }

void kx_DataBase::StopAndSaveTime() {
    // A start time of 1 or less counts as no measurement running.
    if (!IsUserLogged() || StartPlayTime <= 1) return;
    const float elapsed = engine::Time::unscaledTime() - StartPlayTime;
    // Started minutes count in full: 130 seconds give 2.17, rounded up to 3.
    const int minutes = static_cast<int>(std::ceil(elapsed / 60.0f));
    // Up to 60 seconds round to 1 and are not sent. The start time is left alone in that case, so
    // this short span is part of the next attempt: 50 seconds now and 80 more later are sent as 3
    // minutes.
    if (minutes < 2) return;
    // Measuring goes on from here, so a later save sends only the minutes after this one.
    StartPlayTime = engine::Time::unscaledTime();
    AccountRequest request("play_time", {{"minutes", minutes}});
    request.form = CreateForm(FormHashParm::Name, true);
    kx_DataBaseUtils::AddSecureField(request.form, "id", LocalUser->ID);
    kx_DataBaseUtils::AddSecureField(request.form, "values", minutes);
    kx_DataBaseUtils::AddSecureField(request.form, "typ", 3);
    request.onReply = [owner = Owner::Current(), minutes](const SignwellResult& result) {
        if (result.isError()) {
            result.PrintError();
            return false;
        }
        if (FullLogs()) result.Print(false);
        if (result.resultState != SignwellResult::Status::Success) return false;
        if (auto record = owner.Record()) {
            // Here the sent minutes are added to the local total, as the reply's text is not read.
            // The owner test keeps them from being added to another account's play time.
            record->PlayTime += minutes;
            engine::Debug::Log("Save Time: " + std::to_string(minutes) +
                               " Total Play Time: " + kx_DataBaseUtils::TimeFormat(static_cast<float>(record->PlayTime)));
            FireUpdate();
        }
        return true;
    };
    Send(std::move(request));
}

}  // namespace Vantor
