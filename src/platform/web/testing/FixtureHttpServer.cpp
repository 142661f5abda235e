/*
 * Runs an httplib server on its own thread and answers requests from a table of handlers that
 * callers fill in. Every request that reaches Serve is first copied into a record, then matched by
 * exact method and path, then answered. The route table, the record list and the stop flag are
 * shared between the caller's thread and the server's threads, so one mutex guards them all. The
 * query methods hand out copies, so a caller can inspect them while requests keep arriving.
 */
#include "platform/web/testing/FixtureHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine::testing {
namespace {
// The length test must come first, because this form of std::equal reads as many characters from b
// as a has. The unsigned char casts keep bytes above 127 from reaching tolower as negative values,
// which would be undefined.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return {};
}

// Unlike header names, parameter names compare case-sensitively. A parameter that is absent and
// one sent with no value both give an empty string; Params tells them apart by returning an empty
// list or a list with one empty entry.
std::string RecordedRequest::Param(const std::string& name) const {
    for (const auto& [key, value] : params) {
        if (key == name) return value;
    }
    return {};
}

std::vector<std::string> RecordedRequest::Params(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : params) {
        if (key == name) values.push_back(value);
    }
    return values;
}

// The pointer refers into this record's own files vector, so it must not outlive the record or a
// change to that vector.
const RecordedFile* RecordedRequest::File(const std::string& field) const {
    for (const auto& file : files) {
        if (file.field == field) return &file;
    }
    return nullptr;
}

struct FixtureHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    std::vector<RecordedRequest> recorded;

    void Serve(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest record;
        record.method = request.method;
        record.path = request.path;
        record.body = request.body;
        for (const auto& [key, value] : request.headers) record.headers.emplace_back(key, value);
        for (const auto& [key, value] : request.params) record.params.emplace_back(key, value);
        for (const auto& [key, file] : request.files) {
            record.files.push_back({file.name, file.filename, file.content_type, file.content});
        }
        Handler handler;
        {
            // The handler is copied out and called after the lock is released, so it may itself
            // call Reply, Handle or requests() without deadlocking on this mutex. Requests without
            // a route are recorded too.
            std::lock_guard lock(mutex);
            recorded.push_back(record);
            auto it = routes.find({request.method, request.path});
            if (it != routes.end()) handler = it->second;
        }
        // An empty Handler stored for a route ends in the same 404 as a missing route.
        CannedReply reply = handler ? handler(record) : CannedReply{404, "no route", "text/plain", {}, {}};
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            // The predicate makes the wait ignore spurious wake-ups and return at once if the
            // server is already stopping.
            wake.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        response.status = reply.status;
        for (const auto& [key, value] : reply.headers) response.set_header(key, value);
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

FixtureHttpServer::FixtureHttpServer() : state_(std::make_unique<State>()) {
    auto serve = [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->Serve(request, response);
    };
    state_->server.Get(".*", serve);
    state_->server.Post(".*", serve);
    state_->server.Put(".*", serve);
    state_->server.Delete(".*", serve);
    // Port 0 is never exposed: the system picks a free port, which is known before the thread
    // starts, and a failed bind throws while there is still no thread to join.
    state_->port = state_->server.bind_to_any_port("127.0.0.1");
    if (state_->port <= 0) throw std::runtime_error("fixture HTTP server cannot bind");
    state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
    while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FixtureHttpServer::~FixtureHttpServer() {
    {
        // The flag is set under the mutex so that a delayed reply cannot miss it between testing
        // the predicate and going to sleep. Delayed replies have to be released before the join,
        // or it would wait out their delays.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

int FixtureHttpServer::port() const { return state_->port; }
std::string FixtureHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port); }
std::string FixtureHttpServer::Url(const std::string& path) const { return baseUrl() + path; }

void FixtureHttpServer::Reply(const std::string& method, const std::string& path, CannedReply reply) {
    Handle(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void FixtureHttpServer::Handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(state_->mutex);
    // Registering the same method and path again replaces the earlier handler.
    state_->routes[{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> FixtureHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->recorded;
}

std::size_t FixtureHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count_if(state_->recorded.begin(), state_->recorded.end(),
                                                  [&](const RecordedRequest& r) { return r.path == path; }));
}

std::optional<RecordedRequest> FixtureHttpServer::LastRequest(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    // Searches from the newest record backwards, so the first match is the latest request for the
    // path, whatever its method.
    for (auto it = state_->recorded.rbegin(); it != state_->recorded.rend(); ++it) {
        if (it->path == path) return *it;
    }
    return std::nullopt;
}

}  // namespace engine::testing
