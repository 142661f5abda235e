#pragma once
// The system clipboard of the current client. Each client keeps its own text (so several
// clients in one process never see each other's copies); a window that reaches the desktop's
// clipboard installs a backend, and the text then goes there as well.

#include <functional>
#include <string>

namespace engine {

struct Clipboard {
    struct Backend {
        std::function<void(const std::string&)> set;
        // The desktop's text, or nothing (then the client's own text is read).
        std::function<bool(std::string&)> get;
    };

    static void SetText(const std::string& text);
    // The desktop's text when a backend gives one, else the last text this client copied.
    static std::string GetText();
    // Installs (or, with an empty backend, removes) the desktop clipboard of this client.
    static void SetBackend(Backend backend);
};

}  // namespace engine
