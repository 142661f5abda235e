#include "platform/data/JsonRecord.h"

#include <charconv>

namespace engine {

void JsonReadContext::Mismatch(std::string_view expected, const Json& found) {
    std::string message = path_.empty() ? std::string("(root)") : path_;
    message += ": expected ";
    message += expected;
    message += ", found ";
    message += JsonTypeName(found);
    if (found.is_string() || found.is_number() || found.is_boolean()) {
        std::string text = JsonDump(found);
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        message += " " + text;
    }
    errors_.push_back(std::move(message));
}

void JsonReadContext::Fail(std::string_view message) {
    errors_.push_back((path_.empty() ? std::string("(root)") : path_) + ": " + std::string(message));
}

JsonReadContext::Scope::Scope(JsonReadContext& context, std::string_view key)
    : context_(context), length_(context.path_.size()) {
    if (!context_.path_.empty()) context_.path_.push_back('.');
    context_.path_.append(key);
}

JsonReadContext::Scope::Scope(JsonReadContext& context, std::size_t index)
    : context_(context), length_(context.path_.size()) {
    context_.path_ += "[" + std::to_string(index) + "]";
}

namespace jsonrecord {

double FloatForJson(float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, r.ptr, out);
    return out;
}

}  // namespace jsonrecord
}  // namespace engine
