#pragma once
// Waiting routines: a component writes a step-by-step procedure as a C++20 coroutine that
// waits between steps (`co_await WaitSeconds{1.0f}`); the scheduler resumes it on the main
// thread when the time has come. A routine belongs to a component and ends with it.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include "engine/CoroutineShim.h"
#endif
#include <exception>
#include <utility>

namespace vantor {

class Routine {
public:
    struct promise_type {
        double waitSeconds = 0;  // set by the awaiter; read by the scheduler
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Starts suspended: the scheduler runs the first step right away when it adopts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await WaitSeconds{s}: resume after s seconds of game time (0: on the next frame).
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

inline WaitSeconds nextFrame() {
    return WaitSeconds{0};
}

}  // namespace vantor
