#pragma once
// Several game clients in one process, each on its own thread with its own
// Engine, stepped in lockstep: Step(dt) runs one frame of client 0, then of
// client 1, ... one at a time, so runs are deterministic.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

struct HarnessOptions {
    std::uint64_t firstSeed = 1;  // client i gets firstSeed + i
    bool console = false;         // echo client logs to the console
    // Runs on each client's thread right after its engine is made (register
    // templates, services, scenes).
    std::function<void(int index, Engine&)> setup;
};

class ClientHarness {
public:
    explicit ClientHarness(int clients, HarnessOptions options = {});
    ~ClientHarness();
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    int size() const { return static_cast<int>(clients_.size()); }

    // Runs fn on client i's thread, with its engine current, and waits.
    // An exception thrown by fn is rethrown here.
    void Run(int i, const std::function<void(Engine&)>& fn);
    template <class R>
    R Get(int i, const std::function<R(Engine&)>& fn) {
        R result{};
        Run(i, [&](Engine& e) { result = fn(e); });
        return result;
    }
    void RunAll(const std::function<void(int, Engine&)>& fn);

    // One frame of every client, in index order.
    void Step(float dt = 1.0f / 60.0f);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps until pred() (evaluated on the calling thread between frames) holds;
    // false when maxFrames ran out first.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = 1.0f / 60.0f);

private:
    struct Client;
    void StopAll();
    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace engine
