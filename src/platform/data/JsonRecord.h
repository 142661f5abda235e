#pragma once
// Plain records to and from JSON. A record lists its fields in order:
//
//   struct LoginReply {
//       std::string user;
//       int coins = 0;
//       std::vector<std::string> items;
//       VANTOR_FIELDS(LoginReply, user, coins, items)
//   };
//
// or, for JSON names that differ from the member names, writes the table itself:
//
//   static constexpr auto JsonFields() {
//       return std::make_tuple(engine::JsonField("class", &Hero::heroClass), engine::JsonField("hp", &Hero::hp));
//   }
//
// Writing keeps the field order. Reading ignores unknown keys, leaves missing
// (or null) fields at the values they have (their defaults in a new record),
// and reports each value it cannot use as "path: expected X, found Y" with the
// value left as it was. Reading never throws.
//
// Field types: bool, integers, float, double, std::string, enumerations (as
// their integer), records, std::vector, std::map / std::unordered_map with
// text keys, std::optional (null when empty), Json (kept as it is), and any
// type with ADL hooks `void WriteJsonValue(Json&, const T&)` and
// `void ReadJsonValue(const Json&, T&, JsonReadContext&)`.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/data/Json.h"
#include "platform/data/JsonFieldMacros.h"

namespace engine {

template <class C, class M>
struct JsonFieldRef {
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr JsonFieldRef<C, M> JsonField(std::string_view name, M C::*member) {
    return {name, member};
}

#define VANTOR_JSON_FIELD_ENTRY(Type, name) ::engine::JsonField(#name, &Type::name)
#define VANTOR_FIELDS(Type, ...) \
    static constexpr auto JsonFields() { return std::make_tuple(VANTOR_JSON_FOR_EACH(VANTOR_JSON_FIELD_ENTRY, Type, __VA_ARGS__)); }

template <class T>
concept JsonRecordType = requires { T::JsonFields(); };

// Where a reader is in the document, and the problems found so far.
class JsonReadContext {
public:
    explicit JsonReadContext(std::vector<std::string>& errors) : errors_(errors) {}

    void Mismatch(std::string_view expected, const Json& found);
    void Fail(std::string_view message);
    const std::string& path() const { return path_; }
    std::size_t errorCount() const { return errors_.size(); }

    // Extends the path while it lives.
    class Scope {
    public:
        Scope(JsonReadContext& context, std::string_view key);
        Scope(JsonReadContext& context, std::size_t index);
        ~Scope() { context_.path_.resize(length_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReadContext& context_;
        std::size_t length_;
    };

private:
    std::vector<std::string>& errors_;
    std::string path_;
};

struct JsonReadResult {
    bool parsed = true;       // false when the text was not JSON at all
    std::string parseError;   // with the position
    std::vector<std::string> errors;  // values that could not be used
    bool ok() const { return parsed && errors.empty(); }
    explicit operator bool() const { return ok(); }
};

namespace jsonrecord {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsTextMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

template <class T>
concept HasWriteHook = requires(Json& j, const T& v) { WriteJsonValue(j, v); };
template <class T>
concept HasReadHook = requires(const Json& j, T& v, JsonReadContext& c) { ReadJsonValue(j, v, c); };

// Shortest text of a float read back as a double, so 0.1f writes as 0.1.
double FloatForJson(float value);

}  // namespace jsonrecord

template <class T>
void WriteJson(Json& out, const T& value);
template <class T>
void ReadJson(const Json& in, T& value, JsonReadContext& context);

template <class T>
void WriteJson(Json& out, const T& value) {
    using namespace jsonrecord;
    if constexpr (std::is_same_v<T, Json>) {
        out = value;
    } else if constexpr (JsonRecordType<T>) {
        out = Json::object();
        std::apply([&](const auto&... field) { (WriteJson(out[std::string(field.name)], value.*(field.member)), ...); },
                   T::JsonFields());
    } else if constexpr (HasWriteHook<T>) {
        WriteJsonValue(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatForJson(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out = std::string(std::string_view(value));
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteJson(out, *value);
        else
            out = nullptr;
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& element : value) {
            Json item;
            WriteJson(item, element);
            out.push_back(std::move(item));
        }
    } else if constexpr (IsTextMap<T>::value) {
        out = Json::object();
        for (const auto& [key, element] : value) WriteJson(out[key], element);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this type: add VANTOR_FIELDS or WriteJsonValue");
    }
}

template <class T>
void ReadJson(const Json& in, T& value, JsonReadContext& context) {
    using namespace jsonrecord;
    if constexpr (std::is_same_v<T, Json>) {
        value = in;
    } else if constexpr (JsonRecordType<T>) {
        if (!in.is_object()) return context.Mismatch("object", in);
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const auto it = in.find(field.name);
                        if (it == in.end() || it->is_null()) return;
                        JsonReadContext::Scope scope(context, field.name);
                        ReadJson(*it, value.*(field.member), context);
                    }(),
                    ...);
            },
            T::JsonFields());
    } else if constexpr (HasReadHook<T>) {
        ReadJsonValue(in, value, context);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!JsonToBool(in, value)) context.Mismatch("bool", in);
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(value);
        const std::size_t before = context.errorCount();
        ReadJson(in, raw, context);
        if (context.errorCount() == before) value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        std::int64_t v = 0;
        if (!JsonToInt64(in, v) || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            return context.Mismatch("integer", in);
        value = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        std::uint64_t v = 0;
        if (!JsonToUInt64(in, v) || v > std::numeric_limits<T>::max()) return context.Mismatch("non-negative integer", in);
        value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!JsonToDouble(in, v)) return context.Mismatch("number", in);
        // A double beyond the target's range does not convert (undefined behaviour).
        if (std::isfinite(v) && (v > static_cast<double>(std::numeric_limits<T>::max()) ||
                                 v < static_cast<double>(std::numeric_limits<T>::lowest())))
            return context.Mismatch("number in range", in);
        value = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!JsonToString(in, value)) context.Mismatch("text", in);
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
            return;
        }
        typename T::value_type inner{};
        const std::size_t before = context.errorCount();
        ReadJson(in, inner, context);
        if (context.errorCount() == before) value = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) return context.Mismatch("array", in);
        T result;
        result.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            if (!in[i].is_null()) {
                JsonReadContext::Scope scope(context, i);
                ReadJson(in[i], element, context);
            }
            result.push_back(std::move(element));
        }
        value = std::move(result);
    } else if constexpr (IsTextMap<T>::value) {
        if (!in.is_object()) return context.Mismatch("object", in);
        T result;
        for (auto it = in.begin(); it != in.end(); ++it) {
            typename T::mapped_type element{};
            if (!it->is_null()) {
                JsonReadContext::Scope scope(context, it.key());
                ReadJson(*it, element, context);
            }
            result[it.key()] = std::move(element);
        }
        value = std::move(result);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this type: add VANTOR_FIELDS or ReadJsonValue");
    }
}

template <class T>
Json ToJson(const T& value) {
    Json out;
    WriteJson(out, value);
    return out;
}

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    return JsonDump(ToJson(value), indent);
}

template <class T>
JsonReadResult FromJson(const Json& json, T& value) {
    JsonReadResult result;
    JsonReadContext context(result.errors);
    ReadJson(json, value, context);
    return result;
}

template <class T>
JsonReadResult FromJsonText(std::string_view text, T& value) {
    JsonParseResult parsed = JsonParse(text);
    if (!parsed.ok) {
        JsonReadResult result;
        result.parsed = false;
        result.parseError = parsed.error + " (at byte " + std::to_string(parsed.position) + ")";
        return result;
    }
    return FromJson(parsed.value, value);
}

}  // namespace engine
