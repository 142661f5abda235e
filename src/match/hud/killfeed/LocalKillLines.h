#pragma once
// What the two styles of local kill lines share: the line (its parts, its
// time on screen, its way back to the pool), the kill line's text, the feed's
// pool of lines (a returned line is taken again before a new copy of the line
// template is made), putting a shown line on top of the others, and listening
// to the local kills and notices while enabled.

#include <deque>
#include <string>

#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_Behaviour.h"
#include "foundation/events/VantorLocalNotification.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace Vantor {

// One local kill line of either style: shown for timeToShow seconds, then handed back to its
// feed's pool and hidden.
class kx_LocalKillLine : public kx_Behaviour {
public:
    float timeToShow = 3;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> victimText;

    virtual void ShowKill(const KillInfo& kill) = 0;
    virtual void ShowMessage(const std::string& message) = 0;

protected:
    // Shows the line and its content, plays `state` and starts the line's time over.
    void Restart(const char* state);
    // The line's time on screen and its way out (the style's own), ending with Finish.
    virtual engine::Routine Timer() = 0;
    // Back to the feed's pool, hidden.
    void Finish();
    virtual void ReturnToFeed() = 0;

private:
    engine::Coroutine timer_;
    bool timing_ = false;
};

namespace LocalKillLines {

// "[METHOD] victim  score": the kill method upper-cased in brackets at `methodSize`, the victim in
// `victimColour` (a "#RRGGBB" colour), then `score` at `scoreSize`; the names escaped.
std::string KillText(const KillInfo& kill, int methodSize, const char* victimColour, int scoreSize,
                     const std::string& score);

// A line of the pool (lines destroyed meanwhile are dropped), else a new copy of the line template
// `lineTemplate` under `parent` counted in `instances`; null when the template makes no line.
template <class Line>
Line* Take(std::deque<engine::Ref<Line>>& pool, const std::string& lineTemplate, engine::Transform* parent,
           int& instances) {
    while (!pool.empty()) {
        Line* line = pool.front().get();
        pool.pop_front();
        if (line) return line;
    }
    engine::GameObject* copy = engine::Templates::Instantiate(lineTemplate, parent, false);
    if (!copy) return nullptr;
    ++instances;
    return copy->GetComponentInChildren<Line>(true);
}

// Takes a line of the feed, lets `show` fill it and puts it on top of the others; the line, or null.
template <class Feed, class Show>
auto* ShowOnTop(Feed& feed, Show&& show) {
    engine::Transform* parent = feed.localUIParent ? feed.localUIParent.get() : feed.transform();
    auto* line = Take(feed.feedLinePool, feed.localUIPrefab, parent, feed.instancesCount);
    if (line) {
        show(*line);
        line->transform()->SetAsFirstSibling();
    }
    return line;
}

// The feed's OnLocalKill and OnLocalNotification hear the local kills and notices until StopListening.
template <class Feed>
void Listen(Feed& feed) {
    engine::Ref<Feed> self(&feed);
    kx_EventHandler::onLocalKill.Add(&feed, [self](const KillInfo& kill) {
        if (Feed* live = self.get()) live->OnLocalKill(kill);
    });
    kx_EventHandler::onLocalNotification.Add(&feed, [self](const VantorLocalNotification& notification) {
        if (Feed* live = self.get()) live->OnLocalNotification(notification);
    });
}
void StopListening(const engine::Object* feed);

}  // namespace LocalKillLines

// The feed of either style: its line template, the parent the lines go under and the pool of
// returned lines; it hears the local kills and notices while enabled.
template <class Line>
class kx_LocalKillLines : public kx_Behaviour {
public:
    std::string localUIPrefab;  // line template name
    engine::Ref<engine::Transform> localUIParent;
    std::deque<engine::Ref<Line>> feedLinePool;
    int instancesCount = 0;

    void OnEnable() override {
        kx_Behaviour::OnEnable();
        LocalKillLines::Listen(*this);
    }
    void OnDisable() override {
        LocalKillLines::StopListening(this);
        kx_Behaviour::OnDisable();
    }

    virtual void OnLocalKill(const KillInfo& kill) = 0;
    virtual void OnLocalNotification(const VantorLocalNotification& notification) = 0;
    // A line returns to the pool.
    virtual void Enqueue(Line* line) {
        if (line) feedLinePool.emplace_back(line);
    }
};

}  // namespace Vantor
