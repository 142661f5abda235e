#pragma once
// The checked readers of map file values, shared by the sections of the map
// format. Each refuses its entry (naming it) on a missing, mistyped, infinite
// or out-of-bounds value.

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/maps/MapFile.h"
#include "platform/data/Json.h"

namespace content::maps::readers {

using engine::Json;
using engine::Vector3;

// A refusal of one entry, carried out of the nested readers to the one place that names the file.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Refuse(const std::string& where, const std::string& why) { throw Refused(where + ": " + why); }

inline const Json* Field(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline float Number(const Json& object, const char* key, const std::string& where, float fallback, bool required = false) {
    const Json* value = Field(object, key);
    if (!value) {
        if (required) Refuse(where, std::string("'") + key + "' is missing");
        return fallback;
    }
    if (!value->is_number()) Refuse(where, std::string("'") + key + "' is not a number");
    const double d = value->get<double>();
    if (!std::isfinite(d)) Refuse(where, std::string("'") + key + "' is not finite");
    if (std::fabs(d) > kMaxMapSize) Refuse(where, std::string("'") + key + "' is out of bounds");
    return static_cast<float>(d);
}

inline Vector3 Vector(const Json& object, const char* key, const std::string& where, Vector3 fallback, bool required) {
    const Json* value = Field(object, key);
    if (!value) {
        if (required) Refuse(where, std::string("'") + key + "' is missing");
        return fallback;
    }
    if (!value->is_array() || value->size() != 3) Refuse(where, std::string("'") + key + "' is not three numbers");
    float v[3];
    for (int i = 0; i < 3; ++i) {
        const Json& n = (*value)[static_cast<std::size_t>(i)];
        if (!n.is_number()) Refuse(where, std::string("'") + key + "' is not three numbers");
        const double d = n.get<double>();
        if (!std::isfinite(d)) Refuse(where, std::string("'") + key + "' is not finite");
        if (std::fabs(d) > kMaxMapSize) Refuse(where, std::string("'") + key + "' is out of bounds");
        v[i] = static_cast<float>(d);
    }
    return Vector3{v[0], v[1], v[2]};
}

inline std::string Text(const Json& object, const char* key, const std::string& where, std::string fallback) {
    const Json* value = Field(object, key);
    if (!value) return fallback;
    if (!value->is_string()) Refuse(where, std::string("'") + key + "' is not a text");
    std::string s = value->get<std::string>();
    if (s.size() > 256) Refuse(where, std::string("'") + key + "' is too long");
    return s;
}

inline bool Flag(const Json& object, const char* key, const std::string& where, bool fallback) {
    const Json* value = Field(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) Refuse(where, std::string("'") + key + "' is not true or false");
    return value->get<bool>();
}

inline const Json& List(const Json& object, const char* key, const std::string& where) {
    static const Json kEmpty = Json::array();
    const Json* value = Field(object, key);
    if (!value) return kEmpty;
    if (!value->is_array()) Refuse(where, std::string("'") + key + "' is not a list");
    if (value->size() > kMaxMapEntries)
        Refuse(where, std::string("'") + key + "' has " + std::to_string(value->size()) + " entries (at most " +
                          std::to_string(kMaxMapEntries) + ")");
    return *value;
}

// The level sections of the file's root (see MapLevel.h).
MapLevel ReadLevelSections(const Json& root);

}  // namespace content::maps::readers
