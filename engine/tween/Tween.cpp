/*
 * Turns calls on a copyable handle into changes to the record that the current TweenService keeps
 * for it. Each call looks the record up afresh, so a missing service or an ended tween makes it do
 * nothing. Settings are written straight into the record, while Kill and Complete go through the
 * service, which keeps its live count and runs the callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenService.h"

namespace engine {
namespace {

using tween_detail::TweenExtras;
using tween_detail::TweenRecord;

TweenRecord* Live(const Tween& handle, TweenExtras** extras = nullptr) {
  TweenService* service = TweenService::Current();
  return service ? service->Find(handle, extras) : nullptr;
}

}  // namespace

bool Tween::IsActive() const { return Live(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenRecord* r = Live(*this);
  return r && !r->paused;
}

void Tween::Kill(bool complete) const {
  if (complete) {
    Complete();
  } else if (TweenService* service = TweenService::Current()) {
    service->Kill(*this);
  }
}

void Tween::Complete() const {
  if (TweenService* service = TweenService::Current()) service->Complete(*this);
}

void Tween::Pause() const {
  if (TweenRecord* r = Live(*this)) r->paused = true;
}

void Tween::Play() const {
  if (TweenRecord* r = Live(*this)) r->paused = false;
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenRecord* r = Live(*this)) r->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  TweenRecord* r = Live(*this);
  // A started tween is already past its delay, so the call is ignored then; NaN and negatives
  // become 0.
  if (r && !r->started) r->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = Live(*this)) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::SetUpdate(bool realTime) const {
  if (TweenRecord* r = Live(*this)) r->realTime = realTime;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  TweenRecord* r = Live(*this);
  if (r && !r->started) r->relative = relative;
  return *this;
}

Tween Tween::SetLink(Object* owner) const {
  // The record shares the life block, so it can still see that the object is gone after the owner
  // is destroyed.
  if (TweenRecord* r = Live(*this)) r->linkLife = owner ? owner->Life() : nullptr;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  TweenExtras* x = nullptr;
  if (Live(*this, &x)) x->onComplete = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  TweenExtras* x = nullptr;
  if (TweenRecord* r = Live(*this, &x)) {
    // Read before the move below empties `callback`; the service calls onUpdate on this flag
    // alone, without testing the function.
    r->hasOnUpdate = static_cast<bool>(callback);
    x->onUpdate = std::move(callback);
  }
  return *this;
}

}  // namespace engine
