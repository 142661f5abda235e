/*
 * Carries inserts and selects over HTTP, with values as JSON and each reply turned into a
 * DbResult. Both operations build their headers anew and send through the client's web service.
 * The reply handlers capture only the callback, not this object, so they do not depend on its
 * lifetime.
 */
#include "platform/sdk/RestHostedDatabase.h"

#include "platform/data/Json.h"
#include "platform/web/JsonHttpClient.h"
#include "platform/web/WebService.h"

namespace engine {

namespace {
// Numbers and booleans keep their JSON type instead of becoming text; the remaining case, SQL
// NULL, becomes null.
Json ToJson(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return nullptr;
}

// A reply with a bad status is described by that status and the first 200 bytes of its body, such
// as "HTTP 404: ..."; without a reply, the transport's own error is used.
DbResult Failure(const JsonResponse& response) {
    DbResult result;
    result.error = response.transportOk ? "HTTP " + std::to_string(response.status) + ": " + response.body.substr(0, 200)
                                        : response.error;
    return result;
}
}  // namespace

RestHostedDatabase::RestHostedDatabase(RestHostedDatabaseSettings settings) : settings_(std::move(settings)) {
    // Requests append the table name directly to the base, so ".../v1" becomes ".../v1/" once
    // here. An empty base stays empty.
    if (!settings_.baseUrl.empty() && settings_.baseUrl.back() != '/') settings_.baseUrl += '/';
}

std::vector<std::pair<std::string, std::string>> RestHostedDatabase::Headers() const {
    std::vector<std::pair<std::string, std::string>> headers{{"apikey", settings_.apiKey}};
    // The session is asked for on each request, so a new sign-in applies from the next call. An
    // unset function counts as no session, and the Authorization header is then left out.
    const std::string session = settings_.session ? settings_.session() : std::string();
    if (!session.empty()) headers.emplace_back("Authorization", "Bearer " + session);
    return headers;
}

void RestHostedDatabase::Insert(const std::string& table, const DbColumns& columns, Callback callback) {
    Json row = Json::object();
    for (const auto& [name, value] : columns) row[name] = ToJson(value);
    JsonHttpClient::Post(WebService::Client(), settings_.baseUrl + table, JsonDump(row), Headers(),
                         [callback = std::move(callback)](const JsonResponse& response) {
                             DbResult result = response.isSuccessStatus() ? DbResult{} : Failure(response);
                             result.ok = response.isSuccessStatus();
                             // The reply body is not read for a count: one row was sent, so
                             // success means one.
                             if (result.ok) result.affectedRows = 1;
                             if (callback) callback(result);
                         });
}

void RestHostedDatabase::SelectAll(const std::string& table, Callback callback) {
    JsonHttpClient::Get(WebService::Client(), settings_.baseUrl + table, Headers(),
                        [callback = std::move(callback)](const JsonResponse& response) {
                            // ok stays false until the status is a success and the body parses as
                            // rows. The body [] is a success with no rows.
                            DbResult result;
                            if (!response.isSuccessStatus()) result = Failure(response);
                            else if (!ParseRows(response.body, result.rows)) result.error = "the reply is no list of rows";
                            else result.ok = true;
                            if (callback) callback(result);
                        });
}

// Rows are gathered in a local list, so the caller's list is untouched on failure. A single entry
// that is no object rejects the whole reply.
bool RestHostedDatabase::ParseRows(const std::string& json, std::vector<DbRow>& rows) {
    JsonParseResult parsed = JsonParse(json);
    if (!parsed || !parsed.value.is_array()) return false;
    std::vector<DbRow> out;
    for (const Json& entry : parsed.value) {
        if (!entry.is_object()) return false;
        DbRow row;
        // {"id": 7, "name": "a", "note": null} gives the texts "7" and "a" and a nullopt.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it->is_null()) row.emplace_back(it.key(), std::nullopt);
            else if (it->is_string()) row.emplace_back(it.key(), it->get<std::string>());
            else row.emplace_back(it.key(), JsonDump(*it));
        }
        out.push_back(std::move(row));
    }
    rows = std::move(out);
    return true;
}

}  // namespace engine
