#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

// A scripted reply of the fixture server.
struct CannedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  // held before answering (released when the server stops)
};

struct RecordedFile {
    std::string field;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// One request as the server saw it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;  // query and url-encoded form fields, decoded
    std::vector<RecordedFile> files;                           // multipart parts (text parts too)

    // First value, or empty; header names compare case-insensitively.
    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
    std::vector<std::string> Params(const std::string& name) const;
    const RecordedFile* File(const std::string& field) const;
};

// An HTTP server on 127.0.0.1 at a free port, answering scripted routes
// (exact paths) and recording every request. Unrouted paths get 404.
class FixtureHttpServer {
public:
    using Handler = std::function<CannedReply(const RecordedRequest&)>;

    FixtureHttpServer();
    ~FixtureHttpServer();
    FixtureHttpServer(const FixtureHttpServer&) = delete;
    FixtureHttpServer& operator=(const FixtureHttpServer&) = delete;

    int port() const;
    std::string baseUrl() const;               // "http://127.0.0.1:<port>"
    std::string Url(const std::string& path) const;

    void Reply(const std::string& method, const std::string& path, CannedReply reply);
    void Handle(const std::string& method, const std::string& path, Handler handler);

    std::vector<RecordedRequest> requests() const;
    std::size_t RequestCount(const std::string& path) const;
    std::optional<RecordedRequest> LastRequest(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::testing
