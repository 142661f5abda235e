/*
 * Reveals a growing prefix of the stored text. Type resets the state, Update turns elapsed time
 * into steps measured by NextStep, and Complete ends the run. The shown length is in bytes and
 * lands on step boundaries, so a code point is not cut in half.
 */
#include "platform/ui/TypewriterEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine::ui {

void TypewriterEffect::Type(std::string text, float secondsPerCharacter) {
    full_ = std::move(text);
    shown_ = 0;
    elapsed_ = 0;
    interval_ = secondsPerCharacter > 0 ? secondsPerCharacter : 0;
    // Set before Complete, which calls onComplete only while typing.
    typing_ = true;
    if (interval_ == 0) {
        Complete();
        return;
    }
    Show();
}

void TypewriterEffect::Complete() {
    shown_ = full_.size();
    Show();
    if (!typing_) return;
    // Cleared before the callback, so the listener can start the next text with Type.
    typing_ = false;
    if (onComplete) {
        auto done = onComplete;  // a listener may replace itself
        done();
    }
}

std::size_t TypewriterEffect::NextStep(std::size_t from) const {
    std::size_t i = from;
    // Tags are written whole, together with the character after them.
    while (i < full_.size() && full_[i] == '<') {
        const std::size_t close = full_.find('>', i);
        if (close == std::string::npos) break;
        i = close + 1;
    }
    if (i >= full_.size()) return i - from;
    const auto lead = static_cast<unsigned char>(full_[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray byte counts
    // as one, so typing still advances.
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + len > full_.size()) len = full_.size() - i;
    return i + len - from;
}

void TypewriterEffect::Show() {
    if (Text* label = gameObject()->GetComponent<Text>()) label->SetText(full_.substr(0, shown_));
}

void TypewriterEffect::Update() {
    if (!typing_) return;
    elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    bool changed = false;
    // Catches up after a long frame: with an interval of 0.05 and 0.12 elapsed, two steps run and
    // about 0.02 carries over.
    while (elapsed_ >= interval_ && shown_ < full_.size()) {
        elapsed_ -= interval_;
        shown_ += NextStep(shown_);
        changed = true;
    }
    if (shown_ >= full_.size()) {
        Complete();
        return;
    }
    if (changed) Show();
}

}  // namespace engine::ui
