/*
 * Runs a line's stay on screen: Restart shows it and starts its timer, and Finish, which that
 * timer ends with, returns it to the pool and hides it.
 */
#include "match/hud/killfeed/LocalKillLines.h"

#include "foundation/net/kx_Extensions.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

void kx_LocalKillLine::Restart(const char* state) {
    gameObject()->SetActive(true);
    if (engine::GameObject* c = content.get()) c->SetActive(true);
    if (engine::Animator* a = animator.get()) a->Play(state);
    // A line shown again while still timing gets its full time; the old timer would otherwise
    // finish it early.
    if (timing_) StopCoroutine(timer_);
    timer_ = StartCoroutine(Timer());
    timing_ = true;
}

void kx_LocalKillLine::Finish() {
    timing_ = false;
    ReturnToFeed();
    gameObject()->SetActive(false);
}

namespace LocalKillLines {

std::string KillText(const KillInfo& kill, int methodSize, const char* victimColour, int scoreSize,
                     const std::string& score) {
    // Upper-cased before escaping, so the inserted escapes keep their case.
    return engine::Format("<b><size={0}>[{1}]</size></b> <color={2}>{3}</color>  <b><size={4}>{5}</size></b>",
                          methodSize, kx_Extensions::EscapeRichText(engine::ToUpper(kill.KillMethod)), victimColour,
                          kx_Extensions::EscapeRichText(kill.Killed), scoreSize, score);
}

void StopListening(const engine::Object* feed) {
    kx_EventHandler::onLocalKill.RemoveAll(feed);
    kx_EventHandler::onLocalNotification.RemoveAll(feed);
}

}  // namespace LocalKillLines

}  // namespace Vantor
