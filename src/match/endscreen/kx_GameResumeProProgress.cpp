/*
 * Animates the match's XP into the level bar, one bar for each level touched. Show stores the
 * callback, prepares the widgets and starts PlayProgressSequence, which fills a bar, runs
 * NewLevelSequence for the flash, moves on to the next level and ends in Finish. animationState
 * links this to the life cycle: an interrupted run becomes -1, and the next OnEnable jumps to the
 * end through SkipToFinish. Both endings hand the callback out once. The start score and the gain
 * come from the fetcher's stats, so these must be filled in before Show.
 */
#include "match/endscreen/kx_GameResumeProProgress.h"

#include <algorithm>
#include <cmath>

#include "match/endscreen/kx_GameResumePro.h"
#include "platform/core/Time.h"
#include "platform/math/AnimationCurve.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor::Addon::GameResumePro {

namespace {

// Treats an empty level list like a missing manager, so callers need a single null check.
const kx_LevelManager* Levels() {
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    return levels && !levels->Levels.empty() ? levels : nullptr;
}

// The result is a position in the level list, as Fraction's comparison with the list size shows;
// without levels it is 0.
int LevelIndex(int score) {
    const kx_LevelManager* levels = Levels();
    return levels ? levels->GetLevelID(score) : 0;
}

const LevelInfo* LevelAt(int index) {
    const kx_LevelManager* levels = Levels();
    return levels ? levels->GetLevelByID(index) : nullptr;
}

// Rounds down to whole points: 0.25 of 250 is 62.5 and gives 62.
int FloorTimes(float fraction, int span) { return static_cast<int>(std::floor(fraction * static_cast<float>(span))); }

std::string AwardText(int score) { return engine::Format("AWARD SCORE + {0} XP", score); }

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* live = label.get()) live->SetText(text);
}

}  // namespace

float kx_GameResumeProProgress::Fraction(int score) {
    const kx_LevelManager* levels = Levels();
    if (!levels) return 0;
    // At the last level there is no next one: its bar shows full.
    if (levels->GetLevelID(score) >= static_cast<int>(levels->Levels.size()) - 1) return 1;
    return levels->GetRelaviteScorePercentage(score);
}

int kx_GameResumeProProgress::Span(int index) {
    const LevelInfo* info = LevelAt(index);
    // A negative difference is raised to 0, so a bar's width is never below zero.
    return info ? std::max(0, info->GetRelativeScoreNeeded()) : 0;
}

int kx_GameResumeProProgress::Stat(const char* key) const {
    const kx_GameResumePro* fetcher = resumeFetcher.get();
    return fetcher ? fetcher->GetStat(key) : 0;
}

// A box whose level does not exist keeps its previous content.
void kx_GameResumeProProgress::SetBoxes(int levelIndex) {
    if (const LevelInfo* info = LevelAt(levelIndex); info && levelBoxes[0]) levelBoxes[0]->Set(*info);
    if (const LevelInfo* info = LevelAt(levelIndex + 1); info && levelBoxes[1]) levelBoxes[1]->Set(*info);
}

// Life cycle ----------------------------------------------------------------------------------

void kx_GameResumeProProgress::OnEnable() {
    if (animationState == -1) SkipToFinish();
}

void kx_GameResumeProProgress::OnDisable() {
    // The engine stops the sequence with the object; enabled again, it shows the end at once.
    if (animationState == 1) animationState = -1;
}

void kx_GameResumeProProgress::Show(std::function<void()> callback) {
    animationState = 1;
    // Stored before the active check, so that an inactive view can still run it when SkipToFinish
    // follows on enable.
    animationCallback_ = std::move(callback);
    SetupInit();
    // An inactive object cannot run the sequence; marking it interrupted makes the next OnEnable
    // show the end state.
    if (!isActiveAndEnabled()) {
        animationState = -1;
        return;
    }
    StartCoroutine(PlayProgressSequence(), "PlayProgressSequence");
}

void kx_GameResumeProProgress::SetupInit() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (progressBarBase) progressBarBase->SetFillAmount(0);
    const int start = Stat("start-score");
    const LevelInfo* info = LevelAt(LevelIndex(start));
    if (!info) return;
    if (levelBoxes[0]) levelBoxes[0]->Set(*info);
    if (const LevelInfo* next = LevelAt(info->LevelID); next && levelBoxes[1]) levelBoxes[1]->Set(*next);
    SetText(relativeXpText, engine::Format("{0} / {1}", start, info->ScoreNeeded));
    SetText(levelNameText, engine::ToUpper(info->Name));
}

// The sequence ----------------------------------------------------------------------------------

engine::Routine kx_GameResumeProProgress::PlayProgressSequence() {
    const int start = Stat("start-score");
    const int gained = Stat("total-score-gained");
    const int newScore = start + gained;
    if (!Levels()) {
        // With no levels there is nothing to animate, but Finish still runs the callback for
        // whoever waits on it.
        Finish();
        co_return;
    }
    const int initialLevel = LevelIndex(start);
    // Counts the bars to fill, including the partly filled first and last ones: going from level
    // index 2 to 4 takes three. It is at least 1, so a match without a level change still animates
    // one bar.
    const int levelsChanged = std::max(1, LevelIndex(newScore) - initialLevel + 1);
    SetText(gainedXpText, engine::Format("{0} XP", start));
    const float p0 = Fraction(start);
    if (progressBarDifference) progressBarDifference->SetValue(p0);
    if (progressBarBase) progressBarBase->SetFillAmount(p0);
    float startFraction = p0;
    co_await engine::WaitForSeconds(2);

    int awardScore = 0;
    for (int i = 0; i < levelsChanged; ++i) {
        const int levelIndex = initialLevel + i;
        const LevelInfo* current = LevelAt(levelIndex);
        // Span measures back to the previous level, so the width of the current bar is the span of
        // the level after it.
        const int nextSpan = Span(levelIndex + 1);
        float target = 1;
        int toGain = nextSpan;
        if (current) SetText(levelNameText, engine::ToUpper(current->Name));
        if (i == levelsChanged - 1) {
            target = Fraction(newScore);
            // Takes off the part of the last bar that stays empty. When the first bar is also the
            // last, the part filled before the match comes off below as well: a width of 1000
            // going from 0.25 to 0.75 gives 1000 - 250 - 250 = 500.
            toGain -= FloorTimes(1 - target, nextSpan);
        }
        if (i > 0) {
            // A new level's bar starts empty, since all of its progress was gained in this match.
            if (progressBarBase) progressBarBase->SetFillAmount(0);
            if (progressBarDifference) progressBarDifference->SetValue(0.002f);
            startFraction = 0;
            if (const Audio::AudioInfo* sound = audioBank.Find("new-level"); sound && audioSource)
                audioSource->PlayOneShot(sound->Clip.clip(), sound->Volume);
            SetBoxes(levelIndex);
            co_await engine::WaitForSeconds(0.7f);
        } else {
            toGain -= FloorTimes(p0, nextSpan);
        }
        // The time scales with the end position: a target of 0.5 with a 2 s setting takes 1 s. A
        // target of 0 keeps the full time.
        const float duration = target > 0 ? fillBarDuration * target : fillBarDuration;
        if (const Audio::AudioInfo* bar = audioBank.PlayAudioInSource(audioSource.get(), "bar"); bar && audioSource) {
            const float length = bar->Clip.length;
            // Fits the sound's length to the fill time, with a floor against very slow playback. A
            // 1 s clip over 2 s would be 0.5, is raised to 0.75 and ends at 0.85; a 3 s clip over
            // 2 s gives 1.6.
            audioSource->pitch = (duration > 0 ? std::max(length / duration, 0.75f) : 0.75f) + 0.1f;
        }
        const int relNeeded = Span(levelIndex);
        if (current) SetText(levelNameText, engine::ToUpper(current->Name));
        float d = 0;
        while (d < 1) {
            // A duration of 0 or less completes the bar in one pass. A long frame can push d past
            // 1, so the clamped value is used for display.
            d = duration > 0 ? d + engine::Time::deltaTime() / duration : 1;
            const float shown = std::clamp(d, 0.0f, 1.0f);
            if (progressBarDifference)
                progressBarDifference->SetValue(std::clamp(startFraction + (target - startFraction) * shown, 0.0f, 1.0f));
            const int e = FloorTimes(shown, toGain);
            SetText(gainedXpText, AwardText(awardScore + e));
            SetText(relativeXpText, engine::Format("{0} / {1}", e, relNeeded));
            // No frame is waited after the last step, so the closing values below appear in the
            // same frame.
            if (d < 1) co_await engine::NextFrame();
        }
        // Carries the finished bar's points over, so the award text keeps rising across levels.
        awardScore += toGain;
        SetText(gainedXpText, AwardText(awardScore));
        SetText(relativeXpText, engine::Format("{0} / {1}", FloorTimes(target, relNeeded), relNeeded));
        if (audioSource) audioSource->Stop();
        engine::Routine flash = NewLevelSequence();
        co_await std::move(flash);
    }
    Finish();
}

void kx_GameResumeProProgress::SetFlash(float t) {
    if (engine::ui::CanvasGroup* group = barAlpha.get())
        group->alpha = barCompleteAlpha ? barCompleteAlpha->Evaluate(std::min(t, 1.0f)) : 1.0f;
}

// Advances by the frame's share of the fade: a 0.03 s frame of a 0.3 s fade adds 0.1. A fade of 0
// or less returns 1, which ends the loop at once.
float kx_GameResumeProProgress::FlashStep(float t) const {
    return newLevelFadeDuration > 0 ? t + engine::Time::deltaTime() / newLevelFadeDuration : 1.0f;
}

engine::Routine kx_GameResumeProProgress::NewLevelSequence() {
    // The first step at once, then one a frame until the flash has run.
    float t = FlashStep(0);
    SetFlash(t);
    while (t < 1) {
        co_await engine::NextFrame();
        t = FlashStep(t);
        SetFlash(t);
    }
    co_await engine::WaitForSeconds(0.2f);
}

void kx_GameResumeProProgress::Finish() {
    // The counted points were rounded down per bar, so the exact gain replaces them here.
    SetText(gainedXpText, AwardText(Stat("total-score-gained")));
    animationState = 2;
    // Taken out and cleared before the call, so it cannot run twice and the callback may install a
    // new one through Show.
    std::function<void()> callback = std::move(animationCallback_);
    animationCallback_ = {};
    if (callback) callback();
}

void kx_GameResumeProProgress::SkipToFinish() {
    // A sequence still running would keep overwriting the widgets set below.
    StopAllCoroutines();
    const int start = Stat("start-score");
    const int gained = Stat("total-score-gained");
    const int newScore = start + gained;
    if (Levels()) {
        const int level = LevelIndex(newScore);
        SetBoxes(level);
        const float fraction = Fraction(newScore);
        const int span = Span(level);
        if (progressBarDifference) progressBarDifference->SetValue(fraction);
        SetText(relativeXpText, engine::Format("{0} / {1}", FloorTimes(fraction, span), span));
        if (const LevelInfo* info = LevelAt(level)) SetText(levelNameText, engine::ToUpper(info->Name));
        // Within the same level the base bar stays at the starting progress, so the gain shows as
        // the difference. After a level change the whole bar is new and the base is empty.
        if (progressBarBase) progressBarBase->SetFillAmount(level == LevelIndex(start) ? Fraction(start) : 0.0f);
    }
    if (engine::ui::CanvasGroup* group = barAlpha.get()) group->alpha = 1;
    SetText(gainedXpText, AwardText(gained));
    std::function<void()> callback = std::move(animationCallback_);
    animationCallback_ = {};
    if (callback) callback();
    animationState = 2;
}

}  // namespace Vantor::Addon::GameResumePro
