#pragma once
// Timed routines: C++20 coroutines that a behaviour starts with StartCoroutine. The first pass runs
// inside StartCoroutine; each co_await hands the engine a wait, and the engine resumes the routine
// in the frame phase after Update once the wait has ended (never in the same frame it began).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct PendingWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> condition;  // for WaitKind::Until
};

class Routine {
 public:
  struct promise_type {
    PendingWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The game raises no errors of its own; an escaping exception is a bug worth stopping on.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to a new owner (the engine's routine list).
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  PendingWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits that much game time (scaled by Time's timeScale).
struct WaitForSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::GameSeconds, seconds, {}}}; }
};

// Waits that much real time, whatever the time scale.
struct WaitForSecondsRealtime {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::RealSeconds, seconds, {}}}; }
};

// Resumes in the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::NextFrame, 0, {}}}; }
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {{WaitKind::Until, 0, condition}}; }
};

// Names a started routine so that it can be stopped; 0 names nothing.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace platform
