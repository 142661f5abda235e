#include "platform/data/Json.h"

#include <cmath>
#include <limits>

#include "platform/text/NumberParse.h"

namespace engine {
namespace {

// Finds where the nesting first goes past the limit, skipping strings.
bool TooDeep(std::string_view text, std::size_t& at) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                at = i;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

JsonParseResult JsonParse(std::string_view text) {
    JsonParseResult result;
    std::size_t at = 0;
    if (TooDeep(text, at)) {
        result.error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        result.position = at;
        return result;
    }
    try {
        result.value = Json::parse(text.begin(), text.end());
        result.ok = true;
    } catch (const Json::parse_error& e) {
        result.value = nullptr;
        result.error = e.what();
        result.position = e.byte > 0 ? e.byte - 1 : 0;
    } catch (const std::exception& e) {
        result.value = nullptr;
        result.error = e.what();
    }
    return result;
}

std::string JsonDump(const Json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

bool JsonToInt64(const Json& value, std::int64_t& out) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    if (value.is_string()) {
        std::int64_t v = 0;
        if (!TryParseInt64(value.get_ref<const std::string&>(), v)) return false;
        out = v;
        return true;
    }
    return false;
}

bool JsonToUInt64(const Json& value, std::uint64_t& out) {
    if (value.is_number_unsigned()) {
        out = value.get<std::uint64_t>();
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < 0) return false;
        out = static_cast<std::uint64_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d >= 1.8446744073709552e19) return false;
        out = static_cast<std::uint64_t>(d);
        return true;
    }
    if (value.is_string()) {
        std::uint64_t v = 0;
        if (!TryParseUInt64(value.get_ref<const std::string&>(), v)) return false;
        out = v;
        return true;
    }
    return false;
}

bool JsonToDouble(const Json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (value.is_string()) {
        double v = 0;
        if (!TryParseDouble(value.get_ref<const std::string&>(), v)) return false;
        out = v;
        return true;
    }
    return false;
}

bool JsonToBool(const Json& value, bool& out) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v != 0 && v != 1) return false;
        out = v == 1;
        return true;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s == "true" || s == "True" || s == "1") {
            out = true;
            return true;
        }
        if (s == "false" || s == "False" || s == "0") {
            out = false;
            return true;
        }
    }
    return false;
}

bool JsonToString(const Json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get_ref<const std::string&>();
        return true;
    }
    if (value.is_number() || value.is_boolean()) {
        out = JsonDump(value);
        return true;
    }
    return false;
}

const char* JsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "text";
        case Json::value_t::boolean: return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number";
        case Json::value_t::binary: return "binary";
        case Json::value_t::null:
        case Json::value_t::discarded: return "null";
    }
    return "null";
}

}  // namespace engine
