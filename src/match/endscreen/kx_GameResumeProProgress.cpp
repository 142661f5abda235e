#include "match/endscreen/kx_GameResumeProProgress.h"

#include <cmath>

#include "match/endscreen/kx_GameResumePro.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor::Addon::GameResumePro {

void kx_GameResumeProProgress::Show(std::function<void()> callback) {
    animationState = 1;
    animationCallback_ = std::move(callback);
    SkipToFinish();
}

void kx_GameResumeProProgress::SkipToFinish() {
    const kx_GameResumePro* fetcher = resumeFetcher.get();
    const int start = fetcher ? fetcher->GetStat("start-score") : 0;
    const int gained = fetcher ? fetcher->GetStat("total-score-gained") : 0;
    const int newScore = start + gained;
    if (const kx_LevelManager* levels = kx_LevelManager::Instance(); levels && !levels->Levels.empty()) {
        const int level = levels->GetLevelID(newScore);
        const LevelInfo* info = levels->GetLevelByID(level);
        const float fraction = levels->GetRelaviteScorePercentage(newScore);
        const int span = info ? info->GetRelativeScoreNeeded() : 0;
        if (progressBarDifference) progressBarDifference->SetValue(fraction);
        if (relativeXpText)
            relativeXpText->SetText(
                engine::Format("{0} / {1}", static_cast<int>(std::floor(fraction * static_cast<float>(span))), span));
        if (levelNameText && info) levelNameText->SetText(engine::ToUpper(info->Name));
        if (progressBarBase)
            progressBarBase->SetFillAmount(level == levels->GetLevelID(start) ? levels->GetRelaviteScorePercentage(start)
                                                                              : 0.0f);
    }
    if (gainedXpText) gainedXpText->SetText(engine::Format("AWARD SCORE + {0} XP", gained));
    std::function<void()> callback = std::move(animationCallback_);
    animationCallback_ = {};
    if (callback) callback();
    animationState = 2;
}

}  // namespace Vantor::Addon::GameResumePro
