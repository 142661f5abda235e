/*
 * Drives several engines, each on a thread of its own, from one calling thread. The constructor
 * starts the clients one after another and waits for each setup. After that the work goes through
 * Run, which puts a task in the client's single slot and blocks until the client marks it done;
 * the step methods are loops over Run. Since the caller waits every time, only one client works at
 * any moment. Exceptions cross back through the error field, and StopAll ends the threads.
 */
#include "platform/testing/ClientHarness.h"

#include <string>

namespace engine {

struct ClientHarness::Client {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    std::function<void()> task;
    bool hasTask = false;
    bool done = false;
    bool stop = false;
    std::exception_ptr error;

    // Body of a client thread. The engine is made, used and destroyed here, so it stays on one
    // thread for its whole life.
    void Loop(int index, const HarnessOptions& options) {
        EngineOptions eo;
        eo.randomSeed = options.firstSeed + static_cast<std::uint64_t>(index);
        eo.logPrefix = "[client " + std::to_string(index) + "] ";
        eo.console = options.console;
        auto engine = std::make_unique<Engine>(eo);
        if (options.setup) {
            try {
                options.setup(index, *engine);
            } catch (...) {
                // A failed setup does not end the thread: it goes on to wait for work, and the
                // constructor collects the error and stops it.
                std::lock_guard lock(mutex);
                error = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        cv.notify_all();
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                // The condition is tested under the lock, so a task posted before this wait begins
                // is not missed. A task already posted when stop is set still runs first.
                cv.wait(lock, [&] { return hasTask || stop; });
                if (stop && !hasTask) break;
                work = std::move(task);
                hasTask = false;
            }
            std::exception_ptr failure;
            try {
                // The work runs without the mutex held, and its exception is kept for the waiting
                // caller instead of ending the process.
                engine->MakeCurrent();
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                error = failure;
                done = true;
            }
            cv.notify_all();
        }
        engine.reset();
    }

    // Hands work to the client and blocks until it has run. There is one slot, so one caller at a
    // time; called from the client's own thread it would wait for itself forever.
    void Post(std::function<void()> work) {
        std::unique_lock lock(mutex);
        task = std::move(work);
        hasTask = true;
        // Must be cleared before the wait, because done is still true from the setup or the
        // previous task.
        done = false;
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
        if (error) {
            auto e = error;
            error = nullptr;
            std::rethrow_exception(e);
        }
    }
};

ClientHarness::ClientHarness(int clients, HarnessOptions options) {
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<Client>();
        Client* raw = c.get();
        // The lambda holds its own copy of options, so the reference passed to Loop stays valid as
        // long as the thread runs.
        raw->thread = std::thread([raw, i, options] { raw->Loop(i, options); });
        {
            std::unique_lock lock(raw->mutex);
            raw->cv.wait(lock, [&] { return raw->done; });
        }
        // Stored before the error check so that StopAll also joins the client whose setup failed.
        clients_.push_back(std::move(c));
        if (raw->error) {
            auto e = raw->error;
            raw->error = nullptr;
            // No destructor runs for a constructor that throws: the threads
            // started so far are ended here (a joinable thread destroyed aborts).
            StopAll();
            std::rethrow_exception(e);
        }
    }
}

ClientHarness::~ClientHarness() { StopAll(); }

void ClientHarness::StopAll() {
    for (auto& c : clients_) {
        {
            std::lock_guard lock(c->mutex);
            c->stop = true;
        }
        c->cv.notify_all();
        if (c->thread.joinable()) c->thread.join();
    }
    clients_.clear();
}

// An index out of range throws from at(). The task can refer to fn because Post returns only after
// the task has ended.
void ClientHarness::Run(int i, const std::function<void(Engine&)>& fn) {
    Client& c = *clients_.at(static_cast<std::size_t>(i));
    c.Post([&fn] { fn(Engine::Current()); });
}

void ClientHarness::RunAll(const std::function<void(int, Engine&)>& fn) {
    for (int i = 0; i < size(); ++i) Run(i, [&](Engine& e) { fn(i, e); });
}

void ClientHarness::Step(float dt) {
    for (int i = 0; i < size(); ++i) Run(i, [dt](Engine& e) { e.Tick(dt); });
}

void ClientHarness::StepFrames(int frames, float dt) {
    for (int f = 0; f < frames; ++f) Step(dt);
}

// The condition is tested before each frame and once after the last. With maxFrames 0 it is tested
// once and nothing is stepped.
bool ClientHarness::StepUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int f = 0; f < maxFrames; ++f) {
        if (pred()) return true;
        Step(dt);
    }
    return pred();
}

}  // namespace engine
