#include "platform/data/Json.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Builds the document from the parser's events. The library's own builder inserts each key with a
// linear search of the object so far (objects keep their key order), which makes an object of n keys
// cost n^2; here each open object beyond a few keys gets a hash index of its keys, so reading is
// linear. A repeated key keeps the first key's place and the last value, as the library does.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        errorPosition = position > 0 ? position - 1 : 0;
        return false;
    }

    std::string error;
    std::size_t errorPosition = 0;

private:
    static constexpr std::size_t kIndexFrom = 16;  // keys before an object gets a hash index

    struct Open_ {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;  // key -> place, once the object is large
    };

    // Places v in the innermost open container (or as the root) and returns where it landed.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Open_& top = open_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        if (top.index.empty()) {
            for (auto& entry : object)
                if (entry.first == key_) return &(entry.second = std::move(v));
            object.emplace_back(key_, std::move(v));
            if (object.size() >= kIndexFrom)
                for (std::size_t i = 0; i < object.size(); ++i) top.index.emplace((object.begin() + i)->first, i);
            return &object.back().second;
        }
        const auto [at, added] = top.index.emplace(key_, object.size());
        if (!added) return &((object.begin() + at->second)->second = std::move(v));
        object.emplace_back(key_, std::move(v));
        return &object.back().second;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        open_.push_back(Open_{Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Open_> open_;
    std::string key_;
};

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
        DocumentBuilder builder(result.value);
        if (Json::sax_parse(text.begin(), text.end(), &builder)) {
            result.ok = true;
        } else {
            result.value = nullptr;
            result.error = std::move(builder.error);
            result.position = builder.errorPosition;
        }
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
