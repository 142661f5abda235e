#pragma once
// The checked readers of map file values, shared by the sections of the map
// format. Each refuses its entry (naming it) on a missing, mistyped, infinite
// or out-of-bounds value.

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

inline const Json& Object(const Json& entry, const std::string& where) {
    if (!entry.is_object()) Refuse(where, "not an object");
    return entry;
}

// The field, or null when it is missing and not `required` (a missing required field is refused).
inline const Json* Present(const Json& object, const char* key, const std::string& where, bool required) {
    const Json* value = Field(object, key);
    if (!value && required) Refuse(where, std::string("'") + key + "' is missing");
    return value;
}

// A finite number within the map's bounds; `shape` names what the field must hold.
inline float Coordinate(const Json& n, const char* key, const std::string& where, const char* shape) {
    if (!n.is_number()) Refuse(where, std::string("'") + key + "' is not " + shape);
    const double d = n.get<double>();
    if (!std::isfinite(d)) Refuse(where, std::string("'") + key + "' is not finite");
    if (std::fabs(d) > kMaxMapSize) Refuse(where, std::string("'") + key + "' is out of bounds");
    return static_cast<float>(d);
}

inline float Number(const Json& object, const char* key, const std::string& where, float fallback, bool required = false) {
    const Json* value = Present(object, key, where, required);
    return value ? Coordinate(*value, key, where, "a number") : fallback;
}

inline Vector3 Vector(const Json& object, const char* key, const std::string& where, Vector3 fallback, bool required) {
    const Json* value = Present(object, key, where, required);
    if (!value) return fallback;
    if (!value->is_array() || value->size() != 3) Refuse(where, std::string("'") + key + "' is not three numbers");
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) v[i] = Coordinate((*value)[i], key, where, "three numbers");
    return Vector3{v[0], v[1], v[2]};
}

// A "size": three numbers, each above 0.
inline Vector3 Size(const Json& object, const std::string& where, Vector3 fallback, bool required) {
    const Vector3 size = Vector(object, "size", where, fallback, required);
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) Refuse(where, "'size' must be above 0 on every axis");
    return size;
}

inline std::string Text(const Json& object, const char* key, const std::string& where, std::string fallback) {
    const Json* value = Field(object, key);
    if (!value) return fallback;
    if (!value->is_string()) Refuse(where, std::string("'") + key + "' is not a text");
    std::string s = value->get<std::string>();
    if (s.size() > 256) Refuse(where, std::string("'") + key + "' is too long");
    return s;
}

// One of the named values (`fallback` when the field is missing); any other text is refused as an
// unknown `what`.
template <class T>
T Choice(const Json& object, const char* key, const std::string& where, const char* fallback,
         std::initializer_list<std::pair<std::string_view, T>> choices, const char* what);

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

// Reads each entry of the list `key` of the root (at most kMaxMapEntries) with `read(entry, "key[i]")`.
template <class T, class Read>
void Section(const Json& root, const char* key, std::vector<T>& out, Read read) {
    const Json& list = List(root, key, key);
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
}

template <class T>
T Choice(const Json& object, const char* key, const std::string& where, const char* fallback,
         std::initializer_list<std::pair<std::string_view, T>> choices, const char* what) {
    const std::string text = Text(object, key, where, fallback);
    for (const auto& [name, value] : choices)
        if (text == name) return value;
    Refuse(where, std::string("unknown ") + what + " '" + text + "'");
}

// The level sections of the file's root (see MapLevel.h).
MapLevel ReadLevelSections(const Json& root);

}  // namespace content::maps::readers
