#pragma once
// JSON documents: nlohmann's ordered_json (objects keep the order of their
// keys), parsing that reports the error position instead of throwing, and
// writing that never throws (invalid UTF-8 in strings becomes U+FFFD).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonParseResult {
    bool ok = false;
    Json value;           // null when parsing failed
    std::string error;    // the parser's message
    std::size_t position = 0;  // byte offset of the error
    explicit operator bool() const { return ok; }
};

// Documents nested deeper than this are refused (hostile replies).
inline constexpr int kMaxJsonDepth = 256;

JsonParseResult JsonParse(std::string_view text);

// Compact text (indent < 0) or indented with that many spaces.
std::string JsonDump(const Json& value, int indent = -1);

// Lenient reads of one value, shared by the record reader and JsonView:
// integers also from integral floating values and from numeric text, floating
// values also from numeric text, bools also from 0 / 1 and "true" / "false" /
// "1" / "0", text also from numbers and bools (their JSON text). False, and
// the output untouched, for anything else or a value out of the type's range.
bool JsonToInt64(const Json& value, std::int64_t& out);
bool JsonToUInt64(const Json& value, std::uint64_t& out);
bool JsonToDouble(const Json& value, double& out);
bool JsonToBool(const Json& value, bool& out);
bool JsonToString(const Json& value, std::string& out);

// "object", "array", "text", "number", "bool" or "null": for messages.
const char* JsonTypeName(const Json& value);

}  // namespace engine
