#pragma once
// Routines: C++20 coroutines hosted by a behaviour. A routine runs at once up to its first wait,
// then resumes in the routine step of the frame. It ends when it returns, when it is stopped,
// when its host is destroyed or when the host's object is deactivated.
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds{0.5f};   // game time
//     co_await engine::WaitFrame{};
//     co_await engine::WaitUntil{[this] { return ready; }};
//   }
//   auto handle = StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct RoutineState;

// Waits one frame: resumes in the routine step of the next frame.
struct WaitFrame {};
// Waits seconds of game time (scaled; a time scale of 0 holds it). At least one frame.
struct WaitSeconds {
  float seconds;
};
// Waits seconds of real time, whatever the time scale. At least one frame.
struct WaitRealtime {
  float seconds;
};
// GCC 12 destroys twice a lambda that is written inside a co_await expression and owns what it
// captures (a handle, a shared pointer, a string): the second destruction runs on freed memory.
// So a condition is either trivially destructible (captures of pointers, ints, `this`) or a
// named variable:  auto ready = [target] { return !target; };  co_await WaitUntil{ready};
template <class F>
inline constexpr bool kSafeRoutineCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

// Resumes on the first later frame in which the condition holds; tested once a frame.
struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {
    static_assert(kSafeRoutineCondition<F>,
                  "name a condition that owns its captures before awaiting it (see WaitUntil in Routine.h)");
  }
  std::function<bool()> condition;
};
struct WaitWhile {
  template <class F>
  explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {
    static_assert(kSafeRoutineCondition<F>,
                  "name a condition that owns its captures before awaiting it (see WaitUntil in Routine.h)");
  }
  std::function<bool()> condition;
};

class RoutineHandle;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Seconds, Realtime, Until, While, Routine };

  struct WaitAwaiter {
    promise_type* promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    double elapsed = 0.0;
    int64_t sinceFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitFrame);
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealtime w);
    WaitAwaiter await_transform(WaitUntil&& w);
    WaitAwaiter await_transform(WaitWhile&& w);
    WaitAwaiter await_transform(const RoutineHandle& other);
    // Starts the child on the same host and waits for it to end.
    WaitAwaiter await_transform(Routine child);

   private:
    WaitAwaiter Begin(WaitKind k);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(_h); }
  // Hands the coroutine to whoever runs it (the scheduler).
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

// Weak handle to a started routine; stopping it through a handle to an ended routine does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineState> lock() const { return _state.lock(); }
  bool operator==(const RoutineHandle& o) const { return !_state.owner_before(o._state) && !o._state.owner_before(_state); }

 private:
  std::weak_ptr<RoutineState> _state;
};

struct RoutineState {
  Routine::Handle handle;
  Behaviour* host = nullptr;
  std::shared_ptr<LifeBlock> hostLife;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

// Owns every running routine of the engine and resumes them once a frame.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* host, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour* host);
  void StopEverything();
  // Resumes every routine whose wait is over; routines started meanwhile wait for the next frame.
  void Step(int64_t frame, float deltaTime, float unscaledDeltaTime);
  size_t count() const;

 private:
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  static bool Ready(Routine::promise_type& p, int64_t frame, float dt, float unscaledDt);

  std::vector<std::shared_ptr<RoutineState>> _routines;
  int _stepDepth = 0;
};

}  // namespace engine
