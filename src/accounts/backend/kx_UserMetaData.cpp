/*
 * Converts the metadata record to and from JSON text without losing keys it does not declare.
 * Parse collects those in Others and ToJsonValue writes them back; both ask Declared, which reads
 * the record's own field list, so a newly listed field stops counting as unknown without further
 * changes.
 */
#include "accounts/backend/kx_UserMetaData.h"

namespace Vantor::Signwell {

namespace {
bool Declared(const std::string& key) {
    bool found = false;
    std::apply([&](const auto&... field) { ((found = found || field.name == key), ...); },
               kx_UserMetaData::RawData::JsonFields());
    return found;
}
}  // namespace

engine::Json kx_UserMetaData::ToJsonValue() const {
    engine::Json raw = engine::ToJson(rawData);
    // A declared field wins over an entry of the same name in Others.
    if (rawData.Others.is_object())
        for (auto it = rawData.Others.begin(); it != rawData.Others.end(); ++it)
            if (!Declared(it.key())) raw[it.key()] = it.value();
    engine::Json root = engine::Json::object();
    root["rawData"] = std::move(raw);
    return root;
}

std::string kx_UserMetaData::ToString() const { return engine::JsonDump(ToJsonValue()); }

bool kx_UserMetaData::Parse(const std::string& text, std::string* error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed) return fail("not JSON: " + parsed.error);
    if (!parsed.value.is_object()) return fail("not a JSON object");
    // Reading goes into a fresh record, so a failure halfway leaves rawData untouched. A missing
    // or null "rawData" succeeds and resets the record to its defaults.
    RawData read;
    auto raw = parsed.value.find("rawData");
    if (raw != parsed.value.end() && !raw->is_null()) {
        if (!raw->is_object()) return fail("rawData is not an object");
        engine::JsonReadResult result = engine::FromJson(*raw, read);
        if (!result.ok()) return fail(result.errors.empty() ? result.parseError : result.errors.front());
        for (auto it = raw->begin(); it != raw->end(); ++it)
            if (!Declared(it.key())) read.Others[it.key()] = it.value();
    }
    rawData = std::move(read);
    return true;
}

}  // namespace Vantor::Signwell
