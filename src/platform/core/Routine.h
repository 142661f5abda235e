#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the engine at
// defined points of the frame.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::WaitForSeconds(0.5f);
//           ...
//       }
//   }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first co_await inside StartCoroutine.
// Awaiting another Routine runs it as a nested routine and resumes when it ends.
// Awaiting anything with isDone() / IsDone() (web requests, async loads, given
// by pointer or shared_ptr) resumes once it reports done.
//
// Compiler note (GCC 12): a temporary inside a co_await expression whose type
// has a destructor is destroyed twice. A lambda capturing only `this`, raw
// pointers or numbers is safe inline:
//     co_await WaitUntil([this] { return ready; });
// A lambda capturing a shared_ptr, a string or a std::function must be named
// first:
//     WaitUntil loaded([op] { return op->isDone(); });
//     co_await loaded;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;

enum class WaitKind : std::uint8_t {
    None,        // runnable at the next update pass
    Frames,      // until frame count reaches `frame`
    Seconds,     // until scaled time reaches `until`
    Realtime,    // until unscaled real time reaches `until`
    Until,       // until predicate is true (checked every update pass)
    EndOfFrame,  // at the end-of-frame pass
    FixedStep,   // after the next fixed step
    Child,       // until the nested routine `child` ends
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::uint64_t child = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        std::uint64_t id = 0;  // set by the scheduler
        bool failed = false;
        std::exception_ptr error;  // what the body threw, until the scheduler reports it

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A>
        decltype(auto) await_transform(A&& awaitable);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Handle to a started routine, for StopCoroutine. Empty when the start failed.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(const Coroutine&, const Coroutine&) = default;

private:
    std::uint64_t id_ = 0;
};

namespace detail {
// Implemented by the engine: the current clocks, and nested routine start.
double RoutineNowScaled();
double RoutineNowRealtime();
std::int64_t RoutineFrame();
std::uint64_t StartNestedRoutine(std::uint64_t parentId, Routine&& child);
}  // namespace detail

// Awaitables ----------------------------------------------------------------

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::Seconds, 0, detail::RoutineNowScaled() + seconds, {}, 0};
    }
};

struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::Realtime, 0, detail::RoutineNowRealtime() + seconds, {}, 0};
    }
};

// Resume at the update pass of the frame `frames` frames from now (1 = next frame).
struct WaitFrames : WaitBase {
    explicit WaitFrames(int n) : frames(n < 1 ? 1 : n) {}
    int frames;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {WaitKind::Frames, detail::RoutineFrame() + frames, 0, {}, 0};
    }
};

inline WaitFrames NextFrame() { return WaitFrames(1); }

struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {WaitKind::Until, 0, 0, std::move(predicate), 0};
    }
};

inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::EndOfFrame, 0, 0, {}, 0}; }
};
inline WaitForEndOfFrame EndOfFrame() { return {}; }

struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::FixedStep, 0, 0, {}, 0}; }
};
inline WaitForFixedUpdate FixedStep() { return {}; }

namespace detail {

struct ChildAwaiter : WaitBase {
    Routine child;
    void await_suspend(Routine::Handle h) {
        std::uint64_t id = StartNestedRoutine(h.promise().id, std::move(child));
        if (id == 0) {
            h.promise().wait = {WaitKind::None, 0, 0, {}, 0};
        } else {
            h.promise().wait = {WaitKind::Child, 0, 0, {}, id};
        }
    }
};

template <class T>
concept HasLowerIsDone = requires(const T& t) { { t.isDone() } -> std::convertible_to<bool>; };
template <class T>
concept HasUpperIsDone = requires(const T& t) { { t.IsDone() } -> std::convertible_to<bool>; };
template <class T>
concept DoneReporting = HasLowerIsDone<T> || HasUpperIsDone<T>;

template <class T>
bool IsDoneOf(const T& t) {
    if constexpr (HasLowerIsDone<T>) return t.isDone();
    else return t.IsDone();
}

template <class P>
concept PointerLike = requires(const P& p) { *p; static_cast<bool>(p); };

}  // namespace detail

namespace detail {
// Awaiting a condition: the condition is stored in the promise by
// await_transform, so the awaiter the coroutine keeps is trivial. (GCC 12
// destroys a co_await operand temporary twice; keeping nothing non-trivial in
// it makes that harmless.)
struct ConditionAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

inline ConditionAwaiter AwaitCondition(RoutineWait& wait, std::function<bool()> predicate) {
    bool ready = !predicate || predicate();
    if (!ready) wait = {WaitKind::Until, 0, 0, std::move(predicate), 0};
    return ConditionAwaiter{ready};
}
}  // namespace detail

template <class A>
decltype(auto) Routine::promise_type::await_transform(A&& awaitable) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, WaitUntil>) {
        if constexpr (std::is_lvalue_reference_v<A>) {
            return detail::AwaitCondition(wait, awaitable.predicate);
        } else {
            return detail::AwaitCondition(wait, std::move(awaitable.predicate));
        }
    } else if constexpr (std::is_same_v<D, Routine>) {
        return detail::ChildAwaiter{{}, std::move(awaitable)};
    } else if constexpr (detail::PointerLike<D> && !std::is_base_of_v<WaitBase, D>) {
        using Pointee = std::remove_cvref_t<decltype(*awaitable)>;
        static_assert(detail::DoneReporting<Pointee>, "co_await needs an object reporting isDone()");
        D keep = awaitable;  // shared_ptr keeps the operation alive while waiting
        return detail::AwaitCondition(wait, [keep] { return !keep || detail::IsDoneOf(*keep); });
    } else if constexpr (detail::DoneReporting<D> && !std::is_base_of_v<WaitBase, D>) {
        static_assert(std::is_lvalue_reference_v<A>, "co_await an operation by pointer or by lvalue, not a temporary");
        const D* p = &awaitable;
        return detail::AwaitCondition(wait, [p] { return detail::IsDoneOf(*p); });
    } else {
        return std::forward<A>(awaitable);
    }
}

}  // namespace engine
