#pragma once
// A read-only view into a JSON document for code that walks replies by hand.
// Looking up a key or an index that is not there gives an empty view, and the
// readers fall back to the default given, so a chain such as
//   JsonView(doc)["rawData"]["adData"].GetInt("watched", 0)
// never throws whatever the reply holds. Reads are lenient as JsonToInt64 and
// friends describe (numbers written as text are read as numbers).
// A view does not own its document: keep the document alive while you use it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.h"

namespace engine {

class JsonView {
public:
    JsonView() = default;
    JsonView(const Json& json) : json_(&json) {}  // NOLINT: views are made implicitly

    bool Exists() const { return json_ != nullptr; }
    bool IsNull() const { return json_ == nullptr || json_->is_null(); }
    bool IsObject() const { return json_ && json_->is_object(); }
    bool IsArray() const { return json_ && json_->is_array(); }
    bool IsString() const { return json_ && json_->is_string(); }
    bool IsNumber() const { return json_ && json_->is_number(); }
    bool IsBool() const { return json_ && json_->is_boolean(); }

    bool Has(std::string_view key) const { return (*this)[key].Exists(); }
    JsonView operator[](std::string_view key) const;
    JsonView operator[](std::size_t index) const;
    JsonView operator[](int index) const { return index < 0 ? JsonView() : (*this)[static_cast<std::size_t>(index)]; }

    // Elements of an array or values of an object; 0 for anything else.
    std::size_t Size() const;
    std::vector<JsonView> Elements() const;
    std::vector<std::string> Keys() const;

    std::string AsString(std::string_view fallback = {}) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    int AsInt(int fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    bool AsBool(bool fallback = false) const;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const {
        return (*this)[key].AsString(fallback);
    }
    std::int64_t GetInt64(std::string_view key, std::int64_t fallback = 0) const { return (*this)[key].AsInt64(fallback); }
    int GetInt(std::string_view key, int fallback = 0) const { return (*this)[key].AsInt(fallback); }
    double GetDouble(std::string_view key, double fallback = 0) const { return (*this)[key].AsDouble(fallback); }
    float GetFloat(std::string_view key, float fallback = 0) const { return (*this)[key].AsFloat(fallback); }
    bool GetBool(std::string_view key, bool fallback = false) const { return (*this)[key].AsBool(fallback); }

    // The value as compact JSON text; "" for an empty view.
    std::string Dump(int indent = -1) const { return json_ ? JsonDump(*json_, indent) : std::string(); }
    // The value itself, or a shared null for an empty view.
    const Json& json() const;

private:
    const Json* json_ = nullptr;
};

}  // namespace engine
