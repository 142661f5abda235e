/*
 * Writes a colour as an object and reads it from an object or array, changing the target only when
 * the whole input is valid.
 */
#include "foundation/config/KitColor.h"

namespace Vantor {

void WriteJsonValue(engine::Json& out, const KitColor& value) {
    out = engine::Json::object();
    engine::WriteJson(out["r"], value.r);
    engine::WriteJson(out["g"], value.g);
    engine::WriteJson(out["b"], value.b);
    engine::WriteJson(out["a"], value.a);
}

void ReadJsonValue(const engine::Json& in, KitColor& value, engine::JsonReadContext& context) {
    // Starting from the current value keeps channels that the input leaves out: [1, 0, 0] read
    // over alpha 0.5 gives (1, 0, 0, 0.5), and an object with only "g" changes green alone.
    KitColor read = value;
    if (in.is_array()) {
        if (in.size() < 3 || in.size() > 4) return context.Mismatch("colour [r, g, b(, a)]", in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (!in[i].is_number()) return context.Mismatch("colour [r, g, b(, a)]", in);
            read[static_cast<int>(i)] = in[i].get<float>();
        }
        value = read;
        return;
    }
    if (!in.is_object()) return context.Mismatch("colour", in);
    const char* keys[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        auto it = in.find(keys[i]);
        if (it == in.end()) continue;
        if (!it->is_number()) return context.Mismatch("colour", in);
        read[i] = it->get<float>();
    }
    value = read;
}

}  // namespace Vantor
