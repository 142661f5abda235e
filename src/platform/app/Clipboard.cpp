/*
 * Keeps the copied text and the optional backend in a service of the current engine, so each call
 * acts on whichever client is current at that moment.
 */
#include "platform/app/Clipboard.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {

class ClipboardService : public EngineService {
public:
    explicit ClipboardService(Engine& engine) : EngineService(engine) {}
    std::string text;
    Clipboard::Backend backend;
};

ClipboardService& Board() { return Engine::Current().GetService<ClipboardService>(); }

}  // namespace

void Clipboard::SetText(const std::string& text) {
    ClipboardService& board = Board();
    // Stored even with a backend, so GetText still has an answer when the backend's get is unset
    // or returns false.
    board.text = text;
    if (board.backend.set) board.backend.set(text);
}

std::string Clipboard::GetText() {
    ClipboardService& board = Board();
    std::string desktop;
    if (board.backend.get && board.backend.get(desktop)) return desktop;
    return board.text;
}

void Clipboard::SetBackend(Backend backend) { Board().backend = std::move(backend); }

}  // namespace engine
