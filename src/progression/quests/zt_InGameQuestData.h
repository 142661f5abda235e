#pragma once
// The in-game quests (asset "InGameQuest"): the quests and their targets,
// and the account's progress on them, kept for the whole run.

#include <functional>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class zt_InGameQuestData {
public:
    class Quest {
    public:
        std::string title;
        int target = 1;
        VANTOR_FIELDS(Quest, title, target)
    };
    struct Progress {
        int progress = 0;
        bool done = false;
    };

    std::vector<Quest> allQuests;
    VANTOR_FIELDS(zt_InGameQuestData, allQuests)

    static const zt_InGameQuestData* Instance();
    // The progress of every quest (one entry per quest of the asset).
    static std::vector<Progress>& ProgressList();
    static void ResetProgress();

    // Quest calls count only for an eligible account: a verified e-mail address with an at sign, or
    // an account not created with e-mail and password.
    static bool IsEligible();
    // Marks the quest done (progress 1); local only.
    static void SingleTaskQuestSkipSync(int questIndex);
    // Adds to the quest's progress up to its target; done at the target; local only.
    static void MultiTaskQuestSkipSync(int questIndex, int increment);
    // Uploads the whole progress list (an account request); on success the reply's list replaces the
    // local one; the callback runs afterwards.
    static void SyncMetadataServer(std::function<void()> callback = {});
    // The reply of the upload: a list of {"progress", "done"} objects, one per quest.
    static bool ApplyServerList(const std::string& replyJson);
};

}  // namespace Vantor
