#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the scene once per frame.
//
//   engine::Routine Blink() {
//     while (true) { co_await engine::Seconds(0.2f); Toggle(); }
//   }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first co_await inside StartCoroutine. It stops when its
// object is deactivated or destroyed, or by StopCoroutine/StopAllCoroutines; disabling only the
// component does not stop it. Member-function coroutines are safe (the component outlives them);
// lambda coroutines must not capture by reference.
//
// GCC 12 destroys a lambda temporary written inside a co_await operand twice. A predicate that
// captures anything with a destructor (a shared_ptr, a string, a std::function) must be a named
// local first:  auto done = [request] { return request->done; };  co_await Until(done);
// Capturing `this` or plain pointers is safe either way.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// Awaitables.
struct NextFrame {};                       // resume on the next frame's routine pass
struct Seconds { float seconds; };         // scaled game time
struct SecondsRealtime { float seconds; }; // unscaled time
// Checked once per frame, first on the next. Not aggregates on purpose: GCC 12 destroys a braced
// aggregate temporary inside a co_await operand twice (see the note at the top).
struct Until {
  template <class F>
  explicit Until(F&& f) : predicate(std::forward<F>(f)) {}
  std::function<bool()> predicate;
};
struct While {
  template <class F>
  explicit While(F&& f) : predicate(std::forward<F>(f)) {}
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : std::uint8_t { None, Frame, Time, RealTime, Until, While, Child };

  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double wakeTime = 0.0;
    std::function<bool()> predicate;
    std::uint64_t childId = 0;  // a routine this one waits for (co_await of another Routine)
    float waitSeconds = 0.0f;   // Seconds/SecondsRealtime: turned into wakeTime by the scheduler
    Handle childHandle;         // nested routine not yet handed to the scheduler

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type() {
      if (childHandle) childHandle.destroy();
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(SecondsRealtime s);
    std::suspend_always await_transform(Until u);
    std::suspend_always await_transform(While w);
    // Waits for a nested routine, which is started at once under the same owner.
    std::suspend_always await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started routine so that it can be stopped; 0 is "none".
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace engine
