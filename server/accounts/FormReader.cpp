/*
 * Splits a form body into decoded name and value pairs, kept in body order, and offers lookups
 * over them. Parsing is all or nothing: the first broken rule discards the fields read so far and
 * reports its reason. Pairs are cut at '&' and '=' before decoding, so escaped separators such as
 * %26 stay part of the data.
 */
#include "server/accounts/FormReader.h"

#include <algorithm>

namespace vantor::accounts {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Decode(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both hex digits must be present: a final "%4" fails, whereas in "%2B" the digits 2
            // and 11 give 43, a literal plus.
            if (i + 2 >= text.size()) return false;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}
}  // namespace

// The pointer leads into the fields vector, so adding a field may invalidate it. Among repeated
// names the first one wins.
const std::string* FormFields::Find(const std::string& name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

std::string* FormFields::FindMutable(const std::string& name) {
    for (auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

// A missing field and an empty one both come back as an empty string; Has tells them apart.
std::string FormFields::Get(const std::string& name) const {
    const std::string* value = Find(name);
    return value ? *value : std::string();
}

std::vector<std::string> FormFields::All(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : fields)
        if (key == name) values.push_back(value);
    return values;
}

std::optional<FormFields> ReadForm(const std::string& body, std::string* error, const std::vector<std::string>& repeatable) {
    auto fail = [error](const char* why) -> std::optional<FormFields> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (body.size() > kMaxBody) return fail("body over 256 KiB");
    FormFields form;
    if (body.empty()) return form;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            // One trailing '&' is tolerated, as in "a=1&", while "a=1&&b=2" fails.
            if (end == body.size()) break;
            return fail("empty field");
        }
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos) return fail("field without '='");
        std::string name, value;
        // Only the first '=' separates, so "a=b=c" yields the value "b=c".
        if (!Decode(pair.substr(0, eq), name) || !Decode(pair.substr(eq + 1), value)) return fail("bad escape");
        if (name.empty()) return fail("field without a name");
        // Measured after decoding, so "%41" counts as one byte.
        if (value.size() > kMaxFieldBytes) return fail("field over 64 KiB");
        if (form.Has(name) && std::find(repeatable.begin(), repeatable.end(), name) == repeatable.end())
            return fail("repeated field");
        form.fields.emplace_back(std::move(name), std::move(value));
        if (form.fields.size() > kMaxFields) return fail("more than 64 fields");
        if (end == body.size()) break;
    }
    return form;
}

}  // namespace vantor::accounts
