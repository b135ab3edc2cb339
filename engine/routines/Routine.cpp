/*
 * Runs coroutines as a list of shared states, each owning one suspended frame. Start runs a
 * routine up to its first co_await; an await_transform overload then records in the promise what
 * it waits for, and the awaiter suspends back into Resume. Step polls those records through Ready
 * once per call and resumes the ones whose wait is over. Finish is where the scheduler destroys a
 * frame, while the state lives on for handles and waiting routines to read.
 */
#include "engine/routines/Routine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

// A wait that ends "after n seconds" should not miss its frame by a rounding of the summed steps.
static constexpr double kWaitTolerance = 1e-6;

// The old frame is destroyed before the new one is taken over, so without the self check a
// self-move would destroy the frame it keeps.
Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = {};
  }
  return *this;
}

// Frees only a coroutine that was never handed over, since Release empties the handle.
Routine::~Routine() {
  if (_h) _h.destroy();
}

// Returning normally from here takes the coroutine to its final suspend point, so Resume sees
// done() and finishes it like one that returned.
void Routine::promise_type::unhandled_exception() noexcept {
  Log::Exception(std::current_exception(), "routine failed");
}

Routine::WaitAwaiter Routine::promise_type::Begin(WaitKind k) {
  kind = k;
  elapsed = 0.0;
  // Ready refuses this frame number: a wait begun in frame 10 is first tested in frame 11, and
  // only from then on does elapsed grow.
  sinceFrame = Time::frameCount();
  return WaitAwaiter{this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFrame) { return Begin(WaitKind::Frame); }

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  seconds = w.seconds;
  return Begin(WaitKind::Seconds);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealtime w) {
  seconds = w.seconds;
  return Begin(WaitKind::Realtime);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil&& w) {
  condition = std::move(w.condition);
  return Begin(WaitKind::Until);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile&& w) {
  condition = std::move(w.condition);
  return Begin(WaitKind::While);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
  awaited = other.lock();
  return Begin(WaitKind::Routine);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
  // With no host the child is never started and h stays empty, which Ready treats as a wait
  // already over on the next frame.
  Behaviour* host = state ? state->host : nullptr;
  RoutineHandle h;
  if (host) h = host->StartRoutine(std::move(child));
  return await_transform(h);
}

bool RoutineHandle::IsRunning() const {
  auto s = _state.lock();
  return s && !s->finished;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
  if (!routine.valid()) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  s->host = host;
  s->hostLife = host ? host->Life() : nullptr;
  // Must be set before Resume, because awaiting a child in the first run reads the host through
  // it.
  s->handle.promise().state = s.get();
  _routines.push_back(s);
  RoutineHandle handle(s);
  Resume(*s);
  return handle;
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  // Set before destroy(), which runs the destructors of the coroutine's locals: a Stop from one of
  // them then finds nothing left to do.
  s.finished = true;
  if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
}

void RoutineScheduler::Resume(RoutineState& s) {
  if (s.finished) return;
  s.running = true;
  s.handle.promise().kind = Routine::WaitKind::None;
  s.handle.promise().awaited.reset();
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.stopRequested) Finish(s);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.lock();
  if (!s || s->finished) return;
  // A routine cannot free its own frame while it runs; it ends as soon as it yields.
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  Finish(*s);
}

void RoutineScheduler::StopAll(const Behaviour* host) {
  for (auto& s : _routines) {
    if (s->host != host || s->finished) continue;
    if (s->running) {
      s->stopRequested = true;
    } else {
      Finish(*s);
    }
  }
}

void RoutineScheduler::StopEverything() {
  for (auto& s : _routines) {
    if (!s->running) Finish(*s);
    else s->stopRequested = true;
  }
  // Inside a step the list must keep its length, as Step indexes up to a count taken at its start.
  if (_stepDepth == 0) std::erase_if(_routines, [](const auto& s) { return s->finished; });
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->finished; }));
}

bool RoutineScheduler::Ready(Routine::promise_type& p, int64_t frame, float dt, float unscaledDt) {
  if (frame <= p.sinceFrame) return false;
  switch (p.kind) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Frame:
      return true;
    case Routine::WaitKind::Seconds:
      p.elapsed += dt;
      return p.elapsed + kWaitTolerance >= p.seconds;
    case Routine::WaitKind::Realtime:
      p.elapsed += unscaledDt;
      return p.elapsed + kWaitTolerance >= p.seconds;
    case Routine::WaitKind::Until:
      // An empty condition counts as met; calling it would throw.
      return !p.condition || p.condition();
    case Routine::WaitKind::While:
      return !p.condition || !p.condition();
    case Routine::WaitKind::Routine:
      // A routine earlier in the list is seen to have ended within the same step, a later one only
      // on the next.
      return !p.awaited || p.awaited->finished;
  }
  return true;
}

void RoutineScheduler::Step(int64_t frame, float deltaTime, float unscaledDeltaTime) {
  ++_stepDepth;
  size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    // No entry leaves the list while a step runs (finished ones are swept at the outermost
    // step's end), so the state outlives its resumption without a counted reference.
    RoutineState* s = _routines[i].get();
    if (s->finished) continue;
    // A routine started without a host has no life block, so it ends here at its first wait.
    if (!s->hostLife || !s->hostLife->object) {
      Finish(*s);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(s->handle.promise(), frame, deltaTime, unscaledDeltaTime);
    } catch (...) {
      Log::Exception(std::current_exception(), "routine wait condition failed");
      Finish(*s);
      continue;
    }
    if (ready) Resume(*s);
  }
  --_stepDepth;
  if (_stepDepth == 0) std::erase_if(_routines, [](const auto& s) { return s->finished; });
}

}  // namespace engine
