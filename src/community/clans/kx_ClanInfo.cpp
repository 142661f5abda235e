/*
 * Builds the clan record in two steps: GetSplitInfo takes the clan id and the invitations from the
 * sign-in reply, then GetClanBasicInfo posts that id and lets ReadBasicInfo split the answer into
 * the text fields. The order matters, since no request is sent while ClanID is -1.
 */
#include "community/clans/kx_ClanInfo.h"

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/text/NumberParse.h"
#include "platform/text/Split.h"
#include "platform/web/WebService.h"

namespace Vantor {

namespace {
using engine::Split;
}  // namespace

bool kx_ClanInfo::GetSplitInfo(const std::map<std::string, std::string>& data) {
    auto clan = data.find("clan");
    auto invitations = data.find("clan_invitations");
    if (clan == data.end() || invitations == data.end()) {
        engine::Debug::LogWarning("The sign-in reply lacks the clan keys; the account has no clan.");
        return false;
    }
    // Both values are gathered in locals and stored at the end, so an early return can't leave a
    // half-changed record.
    int id = -1;
    if (!engine::TryParseInt(clan->second, id)) {
        engine::Debug::LogWarning("The sign-in reply's clan is not a number: " + clan->second);
        return false;
    }
    std::vector<int> ids;
    // From "12,,x,7" the ids 12 and 7 are kept; the empty item is skipped silently and x with a
    // warning.
    for (const std::string& item : Split(invitations->second, ',')) {
        if (item.empty()) continue;
        int invited = 0;
        if (engine::TryParseInt(item, invited)) ids.push_back(invited);
        else engine::Debug::LogWarning("Skipped a clan invitation that is not a number: " + item);
    }
    ClanID = id;
    Invitations = std::move(ids);
    return true;
}

bool kx_ClanInfo::ReadBasicInfo(const std::string& body) {
    const std::vector<std::string> items = Split(body, '|');
    // The second item just has to contain "yes", so blanks around it do no harm.
    if (items.size() < 2 || items[1].find("yes") == std::string::npos) return false;
    // Items past the end read as empty: "0|yes|Wolves" sets the name and clears members, tag,
    // prefix and settings.
    auto item = [&items](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
    ClanName = item(2);
    SourceMembers = item(3);
    Tag = item(4);
    _clanTagPrefix = Tag.empty() ? std::string() : "[" + Tag + "]";
    SourceSettings = item(5);
    return true;
}

engine::Routine kx_ClanInfo::GetClanBasicInfo(std::function<void()> callback) {
    kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (ClanID == -1 || !settings) {
        if (callback) callback();
        co_return;
    }
    engine::WebForm form;
    form.AddField("type", 4);
    form.AddField("hash", kx_SignwellDataBase::GetAPIToken());
    form.AddField("clanID", ClanID);
    auto request = engine::WebService::Send(
        engine::WebRequest::Post(settings->GetUrl(kx_SignwellDataBase::URLType::Clans), std::move(form)));
    engine::WaitUntil finished([request] { return request->IsDone(); });
    co_await finished;
    // In both failure cases the text fields keep their earlier values, and the callback gets no
    // sign of the outcome.
    if (engine::IsFailure(request->result())) engine::Debug::LogError(request->error());
    else if (!ReadBasicInfo(request->text())) engine::Debug::Log(request->text());
    if (callback) callback();
}

}  // namespace Vantor
