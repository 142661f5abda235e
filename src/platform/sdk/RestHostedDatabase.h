#pragma once
// The hosted database over its REST interface: a POST of one row to base + table and a GET of
// base + table, with the deployment's "apikey" and the signed-in user's session as
// "Authorization: Bearer ...". The device holds no database credential; the service decides
// which rows a session may write and read. Replies arrive on the client's thread.

#include <functional>
#include <string>

#include "platform/sdk/HostedDatabase.h"

namespace engine {

struct RestHostedDatabaseSettings {
    std::string baseUrl;  // ".../rest/v1/"
    std::string apiKey;   // the deployment's key (a setting, never built in)
    // The session of the signed-in user at the time of each request; "" sends none.
    std::function<std::string()> session;
};

class RestHostedDatabase : public IHostedDatabase {
public:
    explicit RestHostedDatabase(RestHostedDatabaseSettings settings);

    void Insert(const std::string& table, const DbColumns& columns, Callback callback) override;
    void SelectAll(const std::string& table, Callback callback) override;

    // The rows of a JSON array of objects: each member's text (strings as they are, other
    // values as JSON, null as nullopt). False when the text is no such array.
    static bool ParseRows(const std::string& json, std::vector<DbRow>& rows);

private:
    std::vector<std::pair<std::string, std::string>> Headers() const;
    RestHostedDatabaseSettings settings_;
};

}  // namespace engine
