/*
 * Walks a JSON document through a borrowed pointer and converts the values it reaches. Each lookup
 * yields another view into the same document, or an empty one when the container kind, key or
 * index does not fit, so a miss early in a chain travels on to the reader at its end. That reader
 * returns its fallback when the pointer is null or the JsonTo... converter reports failure.
 */
#include "platform/data/JsonView.h"

#include <cmath>
#include <limits>

namespace engine {

JsonView JsonView::operator[](std::string_view key) const {
    if (!json_ || !json_->is_object()) return {};
    const auto it = json_->find(key);
    // Only an absent key gives an empty view; a key stored with null gives a view for which
    // Exists() and IsNull() are both true.
    if (it == json_->end()) return {};
    return JsonView(*it);
}

JsonView JsonView::operator[](std::size_t index) const {
    if (!json_ || !json_->is_array() || index >= json_->size()) return {};
    return JsonView((*json_)[index]);
}

std::size_t JsonView::Size() const {
    if (!json_ || !(json_->is_array() || json_->is_object())) return 0;
    return json_->size();
}

std::vector<JsonView> JsonView::Elements() const {
    std::vector<JsonView> out;
    if (!json_ || !(json_->is_array() || json_->is_object())) return out;
    out.reserve(json_->size());
    // The loop variable must stay a reference: each view keeps the element's address, and a copy
    // would be gone after its iteration.
    for (const Json& element : *json_) out.emplace_back(element);
    return out;
}

std::vector<std::string> JsonView::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
    for (auto it = json_->begin(); it != json_->end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonView::AsString(std::string_view fallback) const {
    std::string out;
    if (json_ && JsonToString(*json_, out)) return out;
    return std::string(fallback);
}

std::int64_t JsonView::AsInt64(std::int64_t fallback) const {
    std::int64_t out = fallback;
    return json_ && JsonToInt64(*json_, out) ? out : fallback;
}

int JsonView::AsInt(int fallback) const {
    std::int64_t out = 0;
    if (!json_ || !JsonToInt64(*json_, out)) return fallback;
    // Checked before narrowing, so with a 32-bit int 3000000000 gives the fallback, not a wrapped
    // number.
    if (out < std::numeric_limits<int>::min() || out > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(out);
}

double JsonView::AsDouble(double fallback) const {
    double out = fallback;
    return json_ && JsonToDouble(*json_, out) ? out : fallback;
}

float JsonView::AsFloat(float fallback) const {
    double out = 0;
    if (!json_ || !JsonToDouble(*json_, out)) return fallback;
    // Beyond float's range the conversion is undefined.
    if (std::isfinite(out) && std::fabs(out) > static_cast<double>(std::numeric_limits<float>::max())) return fallback;
    return static_cast<float>(out);
}

bool JsonView::AsBool(bool fallback) const {
    bool out = fallback;
    return json_ && JsonToBool(*json_, out) ? out : fallback;
}

const Json& JsonView::json() const {
    // Static, so the returned reference outlives the call.
    static const Json kNull;
    return json_ ? *json_ : kNull;
}

}  // namespace engine
