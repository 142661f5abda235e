/*
 * Tracks in-game quest progress in a per-thread list parallel to the configured quests, where the
 * index is the only link between the two. Quest steps change the list locally; a separate sync
 * sends it whole to the backend, and a reply can replace it whole. Steps and sync require an
 * eligible account.
 */
#include "progression/quests/zt_InGameQuestData.h"

#include <algorithm>

#include "accounts/backend/kx_DataBase.h"
#include "platform/assets/AssetService.h"

namespace Vantor {

namespace {
thread_local std::vector<zt_InGameQuestData::Progress> t_progress;

zt_InGameQuestData::Progress* QuestProgress(int questIndex) {
    auto& list = zt_InGameQuestData::ProgressList();
    if (questIndex < 0 || questIndex >= static_cast<int>(list.size())) {
        engine::Debug::LogWarning("There is no in-game quest " + std::to_string(questIndex) + ".");
        return nullptr;
    }
    return &list[static_cast<std::size_t>(questIndex)];
}
}  // namespace

const zt_InGameQuestData* zt_InGameQuestData::Instance() {
    return engine::Assets::Load<zt_InGameQuestData>("InGameQuest").get();
}

std::vector<zt_InGameQuestData::Progress>& zt_InGameQuestData::ProgressList() {
    const zt_InGameQuestData* data = Instance();
    const std::size_t count = data ? data->allQuests.size() : 0;
    // Sized on demand, so after a reset the next access creates fresh entries. A resize can move
    // the entries, so pointers into the list should not be kept across calls.
    if (t_progress.size() != count) t_progress.resize(count);
    return t_progress;
}

void zt_InGameQuestData::ResetProgress() { t_progress.clear(); }

bool zt_InGameQuestData::IsEligible() {
    auto user = kx_DataBase::LocalUserInstance();
    if (!user) return false;
    if (user->Email.find('@') != std::string::npos && user->IsVerified()) return true;
    // An account with this Auth value passes only through the line above, with both an address
    // containing @ and verification; other accounts need neither.
    return user->Auth != "signwell";
}

void zt_InGameQuestData::SingleTaskQuestSkipSync(int questIndex) {
    if (!IsEligible()) return;
    Progress* quest = QuestProgress(questIndex);
    // A finished quest is left alone, so repeated events have no further effect.
    if (!quest || quest->done) return;
    quest->done = true;
    quest->progress = 1;
    engine::Debug::Log("<color=green>Data updated successfully</color>");
}

void zt_InGameQuestData::MultiTaskQuestSkipSync(int questIndex, int increment) {
    if (!IsEligible()) return;
    Progress* quest = QuestProgress(questIndex);
    if (!quest || quest->done) return;
    // A non-null quest proves that the asset is loaded and has this index, because the progress
    // list is sized from allQuests.
    const int target = Instance()->allQuests[static_cast<std::size_t>(questIndex)].target;
    // Capped at the target so the equality test below catches an overshoot: 8 of 10 plus 5 gives
    // 10 and finishes the quest.
    quest->progress = std::min(target, quest->progress + increment);
    if (quest->progress == target) quest->done = true;
}

void zt_InGameQuestData::SyncMetadataServer(std::function<void()> callback) {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!IsEligible() || !db) {
        // The callback runs on this path too, so a caller waiting for it can continue.
        if (callback) callback();
        return;
    }
    engine::Json list = engine::Json::array();
    // Entries carry no quest identifier, so their order must stay that of allQuests.
    for (const Progress& quest : ProgressList()) list.push_back({{"progress", quest.progress}, {"done", quest.done}});
    AccountRequest request{"quests", {{"quests", list}}, {}};
    // The result flag is ignored: the callback means the request ended, not that it succeeded.
    request.callback = [callback](bool) {
        if (callback) callback();
    };
    db->Send(std::move(request));
}

bool zt_InGameQuestData::ApplyServerList(const std::string& replyJson) {
    // With exceptions off, unreadable text gives a value that is not an array and is rejected
    // below.
    const engine::Json reply = engine::Json::parse(replyJson, nullptr, false);
    auto& local = ProgressList();
    if (!reply.is_array() || reply.size() != local.size()) {
        engine::Debug::LogWarning("The quest list of the reply does not match the quests; the local one is kept.");
        return false;
    }
    // Collected apart from the local list, so a malformed later entry cannot leave it half
    // replaced.
    std::vector<Progress> parsed;
    for (const engine::Json& entry : reply) {
        if (!entry.is_object() || !entry.contains("progress") || !entry["progress"].is_number_integer() ||
            !entry.contains("done") || !entry["done"].is_boolean()) {
            engine::Debug::LogWarning("A quest entry of the reply is malformed; the local list is kept.");
            return false;
        }
        parsed.push_back({entry["progress"].get<int>(), entry["done"].get<bool>()});
    }
    local = std::move(parsed);
    return true;
}

}  // namespace Vantor
