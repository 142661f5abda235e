#pragma once
// A colour of a configuration asset: written as {"r","g","b","a"}, read from
// that form or from an array [r, g, b] / [r, g, b, a].

#include "platform/data/JsonRecord.h"
#include "platform/math/Color.h"

namespace Vantor {

struct KitColor : engine::Color {
    constexpr KitColor() = default;
    constexpr KitColor(float r_, float g_, float b_, float a_ = 1.0f) : engine::Color{r_, g_, b_, a_} {}
    constexpr KitColor(const engine::Color& c) : engine::Color(c) {}
};

void WriteJsonValue(engine::Json& out, const KitColor& value);
void ReadJsonValue(const engine::Json& in, KitColor& value, engine::JsonReadContext& context);

}  // namespace Vantor
