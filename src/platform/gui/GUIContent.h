#pragma once
// What an immediate-mode control shows: text, an image, a tooltip.

#include <memory>
#include <string>

namespace engine {

class Texture;

struct GUIContent {
    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t ? t : "") {}
    GUIContent(std::shared_ptr<Texture> i) : image(std::move(i)) {}
    GUIContent(std::string t, std::shared_ptr<Texture> i, std::string tip = {})
        : text(std::move(t)), image(std::move(i)), tooltip(std::move(tip)) {}

    std::string text;
    std::shared_ptr<Texture> image;
    std::string tooltip;
};

}  // namespace engine
