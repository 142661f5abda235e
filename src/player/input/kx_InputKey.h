#pragma once
// An action name that remembers the binding it found: actions are read every
// frame by the same few names, so a read after the first is a compare of the
// bindings' epoch instead of a look-up by name. The entry is looked up again
// once the working list was rebuilt (another preset, reloaded bindings, a new
// client). Keys live on the client thread that reads them (thread_local).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantor::InputManager {

class ButtonData;
class kx_InputData;

class kx_InputKey {
public:
    explicit kx_InputKey(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    friend class kx_InputData;
    std::string name_;
    mutable ButtonData* data_ = nullptr;
    mutable std::uint64_t epoch_ = 0;  // the bindings' epoch data_ was found in; 0: none yet
};

// An action's name as a template argument (a string literal), for a key kept
// per action: `Action<"Fire">`.
template <std::size_t N>
struct ActionName {
    char text[N]{};
    constexpr ActionName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

}  // namespace Vantor::InputManager
