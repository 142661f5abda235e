#pragma once
// The engine's own interface sprites, for screens made in code: white,
// anti-aliased shapes drawn into textures when first asked for (one set per
// client thread), tinted by the image that shows them. Each has a name;
// `Get` answers the shared sprite of a name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace engine::ui::BuiltinSprites {

// A plain filled square (backgrounds, bars, dimming layers).
inline constexpr std::string_view kSquare = "UI/Square";
// A filled disc.
inline constexpr std::string_view kCircle = "UI/Circle";
// A circle's outline, a twentieth of the diameter wide.
inline constexpr std::string_view kRing = "UI/Ring";
// A disc whose edge fades out (joystick knobs, soft dots).
inline constexpr std::string_view kKnob = "UI/Knob";
// A rounded rectangle, drawn sliced: corners keep their radius at any size.
inline constexpr std::string_view kRoundedRect = "UI/RoundedRect";
// The outline of the rounded rectangle, drawn sliced.
inline constexpr std::string_view kRoundedFrame = "UI/RoundedFrame";
// A triangle pointing up (direction arrows).
inline constexpr std::string_view kArrow = "UI/Arrow";
// Clear in the middle, opaque toward the edges (full-screen flashes).
inline constexpr std::string_view kVignette = "UI/Vignette";

// Pixels kept at their size by sliced drawing on each side of the rounded shapes.
inline constexpr float kRoundedBorder = 20;

// The sprite of that name; null (and an error logged) for a name the engine has not.
std::shared_ptr<Sprite> Get(std::string_view name);
// Every built-in name.
const std::vector<std::string>& Names();

}  // namespace engine::ui::BuiltinSprites
