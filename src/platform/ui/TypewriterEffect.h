#pragma once
// Types a text into the label on the same object, one character (one UTF-8
// code point) at a time. Rich-text tags are written whole, so a partly typed
// text never shows a broken tag.

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace engine::ui {

class TypewriterEffect : public Behaviour {
public:
    // Starts typing `text` at `secondsPerCharacter` (0: at once); replaces a running one.
    void Type(std::string text, float secondsPerCharacter);
    // Shows the whole text now.
    void Complete();
    bool isTyping() const { return typing_; }
    const std::string& fullText() const { return full_; }
    // Called once the whole text shows.
    std::function<void()> onComplete;
    // Game time by default; unscaled time when set.
    bool useUnscaledTime = false;

    void Update() override;

private:
    // The byte length of the next visible step from `from`.
    std::size_t NextStep(std::size_t from) const;
    void Show();

    std::string full_;
    std::size_t shown_ = 0;
    float interval_ = 0;
    float elapsed_ = 0;
    bool typing_ = false;
};

}  // namespace engine::ui
