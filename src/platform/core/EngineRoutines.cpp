/*
 * Runs coroutines and delayed calls for behaviours. StartRoutine runs a routine at once up to its
 * first suspension, and ResumeRoutine records what it then waits for; RunRoutines resumes those
 * whose wait is over in the given phase. Stopping only marks entries, and PurgeRoutines later
 * frees them when no routine is executing. Delayed calls work alike: CancelInvokes marks entries
 * and RunInvokes removes them after its loop. Entries are held by pointer, so they stay in place
 * while game code adds more.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/detail/EngineInternal.h"

namespace engine {

// Routine glue -----------------------------------------------------------------------

// Kept for the scheduler, which reports it as the routine's failure.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    error = std::current_exception();
}

namespace detail {
double RoutineNowScaled() { return Engine::Current().time().time; }
double RoutineNowRealtime() { return Engine::Current().time().realtimeSinceStartup; }
std::int64_t RoutineFrame() { return Engine::Current().time().frameCount; }
std::uint64_t StartNestedRoutine(std::uint64_t parentId, Routine&& child) {
    // The owner is passed as null because StartRoutine takes it from the parent entry.
    return Engine::Current().StartRoutine(nullptr, std::move(child), {}, parentId);
}
}  // namespace detail

// Routines -------------------------------------------------------------------------------------

std::uint64_t Engine::StartRoutine(Behaviour* owner, Routine routine, std::string name, std::uint64_t parent) {
    // A nested routine belongs to its parent's owner. If the parent is gone or has been stopped,
    // which clears its owner, the child is not started and 0 is returned.
    if (parent) {
        auto it = routineIndex_.find(parent);
        if (it == routineIndex_.end() || !it->second->owner) return 0;
        owner = it->second->owner;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->name = std::move(name);
    // From here the entry holds the coroutine frame, which PurgeRoutines destroys.
    entry->handle = routine.Release();
    entry->parent = parent;
    entry->handle.promise().id = entry->id;
    RoutineEntry* e = entry.get();
    routineIndex_[e->id] = e;
    routines_.push_back(std::move(entry));
    // Copied before the resume, so the return value does not depend on the entry still being there
    // afterwards.
    const std::uint64_t id = e->id;
    ResumeRoutine(routines_.size() - 1);
    return id;
}

// Moves an entry from the counter it was in to the one for its new wait. The counted field
// remembers the place, so an entry is never counted twice, and None takes it out. RunRoutines uses
// the counters to skip phases nobody waits for.
void Engine::CountWait(RoutineEntry& e, WaitKind kind) {
    auto counter = [this](WaitKind k) -> std::size_t* {
        if (k == WaitKind::EndOfFrame) return &endOfFrameWaiters_;
        if (k == WaitKind::FixedStep) return &fixedStepWaiters_;
        return nullptr;
    };
    if (std::size_t* old = counter(e.counted)) --*old;
    std::size_t* now = counter(kind);
    if (now) ++*now;
    e.counted = now ? kind : WaitKind::None;
}

void Engine::ResumeRoutine(std::size_t index) {
    // The pointer stays good when the routine starts others and routines_ grows, as only the
    // owning pointers move.
    RoutineEntry* e = routines_[index].get();
    CountWait(*e, WaitKind::None);
    // The flag keeps a nested RunRoutines from resuming this routine again, and the depth keeps
    // PurgeRoutines from freeing entries in the meantime.
    e->running = true;
    ++routineDepth_;
    e->handle.promise().wait = {};
    CallGame("a routine", e->owner, [h = e->handle] {
        h.resume();
        // Rethrown inside CallGame, so that a failed routine is handled like any other failing
        // game call. The exchange leaves no error behind in the promise.
        if (std::exception_ptr error = std::exchange(h.promise().error, nullptr)) std::rethrow_exception(error);
    });
    --routineDepth_;
    e->running = false;
    e->child = nullptr;
    if (e->handle.done()) {
        e->finished = true;
        e->waitKind = WaitKind::None;
        return;
    }
    const RoutineWait& w = e->handle.promise().wait;
    CountWait(*e, w.kind);
    e->waitKind = w.kind;
    e->waitFrame = w.frame;
    e->waitUntil = w.until;
    if (w.kind == WaitKind::Child) {
        // Started inside this resume: its entry is known until it is purged.
        auto it = routineIndex_.find(w.child);
        // When no entry is found, child stays null, which RunRoutines takes as a child that has
        // ended.
        if (it != routineIndex_.end()) e->child = it->second;
    }
}

void Engine::RunRoutines(WaitKind phase) {
    if (phase == WaitKind::EndOfFrame && endOfFrameWaiters_ == 0) return;
    if (phase == WaitKind::FixedStep && fixedStepWaiters_ == 0) return;
    // Fixed at the start: routines begun during this pass have already run their first stretch and
    // wait for a later pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->finished || e->cancelled || e->running) continue;
        bool ready = false;
        if (phase == WaitKind::EndOfFrame || phase == WaitKind::FixedStep) {
            ready = e->waitKind == phase;
        } else {
            switch (e->waitKind) {
                case WaitKind::None: ready = true; break;
                case WaitKind::Frames: ready = time_.frameCount >= e->waitFrame; break;
                // The small margin absorbs rounding, so a clock that falls short of waitUntil by
                // 1e-10 still counts as having reached it.
                case WaitKind::Seconds: ready = time_.time + 1e-9 >= e->waitUntil; break;
                case WaitKind::Realtime: ready = time_.realtimeSinceStartup + 1e-9 >= e->waitUntil; break;
                case WaitKind::Until: {
                    RoutineWait& w = e->handle.promise().wait;
                    // A missing condition counts as met. If the call fails, the routine is
                    // cancelled and its condition is not asked again.
                    if (!CallGame("a routine's wait condition", e->owner,
                                  [&] { ready = !w.predicate || w.predicate(); }))
                        e->cancelled = true;
                    break;
                }
                case WaitKind::Child:
                    ready = !e->child || e->child->finished || e->child->cancelled;
                    break;
                default: break;
            }
        }
        // Tested again because the wait condition is game code and may have stopped its own
        // routine.
        if (ready && !e->cancelled) ResumeRoutine(i);
    }
}

void Engine::StopRoutine(Behaviour* owner, std::uint64_t id) {
    auto it = routineIndex_.find(id);
    if (it == routineIndex_.end() || it->second->owner != owner || !owner) return;
    // Stops the routine and everything nested below it, following the parent ids. Entries are only
    // marked, since a routine may stop itself while its frame is executing.
    std::vector<std::uint64_t> stack{id};
    while (!stack.empty()) {
        std::uint64_t cur = stack.back();
        stack.pop_back();
        auto found = routineIndex_.find(cur);
        if (found == routineIndex_.end()) continue;
        found->second->cancelled = true;
        found->second->owner = nullptr;
        for (auto& r : routines_)
            if (r->parent == cur && !r->cancelled) stack.push_back(r->id);
    }
}

void Engine::StopRoutines(Behaviour* owner, std::string_view name) {
    std::vector<std::uint64_t> ids;
    for (auto& r : routines_)
        if (r->owner == owner && r->name == name && !r->cancelled) ids.push_back(r->id);
    // An id that an earlier one stopped as its child has lost its owner by now, and StopRoutine
    // passes over it.
    for (auto id : ids) StopRoutine(owner, id);
}

void Engine::StopAllRoutines(Behaviour* owner) {
    if (!owner) return;
    // Nested routines share their parent's owner, so comparing owners reaches them without
    // following parent ids.
    for (auto& r : routines_) {
        if (r->owner == owner) {
            r->cancelled = true;
            r->owner = nullptr;
        }
    }
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines_)
        if (!r->finished && !r->cancelled) ++n;
    return n;
}

void Engine::PurgeRoutines() {
    if (routineDepth_ > 0) return;
    // Most frames end none: the list is rebuilt only when one is to go.
    const auto ended = [](const std::unique_ptr<RoutineEntry>& r) { return (r->finished || r->cancelled) && !r->running; };
    if (std::none_of(routines_.begin(), routines_.end(), ended)) return;
    std::vector<std::unique_ptr<RoutineEntry>> keep;
    keep.reserve(routines_.size());
    std::vector<Routine::Handle> dead;
    for (auto& r : routines_) {
        if (ended(r)) {
            // Stopping a routine does not touch the counters, so one cancelled while waiting is
            // taken out here.
            CountWait(*r, WaitKind::None);
            // A parent still waiting for it reads its end from here on as the entry's absence.
            if (r->parent)
                if (auto p = routineIndex_.find(r->parent); p != routineIndex_.end() && p->second->child == r.get())
                    p->second->child = nullptr;
            routineIndex_.erase(r->id);
            dead.push_back(r->handle);
        } else {
            keep.push_back(std::move(r));
        }
    }
    // Put in place before any frame is destroyed, so a routine started by a destructor joins the
    // new list and is not overwritten.
    routines_ = std::move(keep);
    // Destroying a frame runs its locals' destructors, which may touch the engine.
    for (auto h : dead) h.destroy();
}

// Delayed calls ------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, std::string_view name, float delay, float period) {
    if (!owner) return;
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->name = std::string(name);
    // At time 3, a delay of 2 gives 5, and a negative delay gives 3. A period of zero or less
    // means a single call.
    e->due = time_.time + std::max(0.0f, delay);
    e->period = period;
    invokes_.push_back(std::move(e));
}

void Engine::RunInvokes() {
    // Calls scheduled by the methods invoked below wait for the next run.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        int calls = 0;
        // A repeating call catches up on what it missed. With due 1.0, period 0.5 and time 2.2 it
        // runs for 1.0, 1.5 and 2.0, then stops at 2.5. After 1000 calls the rest is left for the
        // next run.
        while (!e->dead && e->owner && e->due <= time_.time + 1e-9 && calls++ < 1000) {
            Behaviour* b = e->owner;
            if (!b->gameObject()->activeInHierarchy() || b->isDestroying()) {
                e->dead = true;
                break;
            }
            const std::function<void()>* method = b->FindMethod(e->name);
            if (!method || !*method) {
                Debug::LogErrorFormat("Trying to Invoke method: {0}.{1} couldn't be called.", b->name(), e->name);
                e->dead = true;
                break;
            }
            // Settled before the call, so that HasInvoke no longer reports a single call from
            // inside its own method, and a cancel made there is not overwritten.
            if (e->period > 0) {
                e->due += e->period;
            } else {
                e->dead = true;
            }
            // A copy, so the call does not depend on the stored function staying unchanged while
            // it runs.
            auto fn = *method;
            CallGame("an invoked method", b, fn);
        }
    }
    std::erase_if(invokes_, [](const auto& e) { return e->dead || !e->owner; });
}

void Engine::CancelInvokes(Behaviour* owner, std::string_view name, bool all) {
    // Marks without erasing, because this may be called from an invoked method while RunInvokes is
    // walking the list.
    for (auto& e : invokes_) {
        if (e->owner == owner && (all || e->name == name)) {
            e->dead = true;
            e->owner = nullptr;
        }
    }
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view name, bool any) const {
    for (const auto& e : invokes_)
        if (!e->dead && e->owner == owner && (any || e->name == name)) return true;
    return false;
}

}  // namespace engine
