#pragma once
// What the two styles of local kill lines share: the kill line's text, the
// pool of lines (a returned line is taken again before a new copy of the line
// template is made), putting a shown line on top of the others, and listening
// to the local kills and notices while enabled.

#include <deque>
#include <string>

#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/hud/VantorLocalNotification.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Vantor::LocalKillLines {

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

}  // namespace Vantor::LocalKillLines
