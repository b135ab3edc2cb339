/*
 * Builds tweens: the public makers turn their arguments into a record owned by the tween service,
 * which then plays it. Transform makers go through OnTransform, value makers through OnValue, and
 * the typewriter and delayed call go straight to Make; all of them reach the service's Create
 * there. Null arguments are checked before Create, so a refused call leaves no record behind and
 * returns an inactive handle. The kind-specific fields are written after Create returns and before
 * the service first advances the tween, so a maker must finish its setup before handing back the
 * handle.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenService.h"

namespace engine::Tweens {
namespace {

using tween_detail::Access;
using tween_detail::Pack;
using tween_detail::TextAccess;
using tween_detail::TweenKind;

// Makes the service if there is none yet, so this is for creating tweens; Kill asks Current()
// directly instead.
TweenService& Service() {
  // The static spares every new tween a lookup in the engine's map of subsystems.
  if (TweenService* s = TweenService::Current()) return *s;
  return Engine::Current().Get<TweenService>();
}

float CheckedDuration(float duration, const char* what) {
  // NaN fails the first comparison and infinity the second, so both end up as 0, as does a
  // negative value such as -1.
  if (duration >= 0.0f && std::isfinite(duration)) return duration;
  Log::Warning(std::string("Tweens::") + what + ": duration " + std::to_string(duration) +
               " is not a number of seconds of 0 or more; the tween ends at once");
  return 0.0f;
}

// Only logs; the caller must still return an empty Made itself.
void Refuse(const char* what, const char* missing) {
  Log::Error(std::string("Tweens::") + what + ": " + missing + " is null; no tween made");
}

// What a maker hands back: the handle, and the record to finish setting up (null if refused).
struct Made {
  Tween handle;
  // Points into the service's chunks, which never move, so it holds while the maker fills in the
  // record. Slots are reused after a tween ends, so don't keep it beyond that; keep the handle.
  tween_detail::TweenRecord* record = nullptr;
  tween_detail::TweenExtras* extras = nullptr;
};

// The target may be null here, which makes a free tween. The returned pointers are to the
// service's own record and extras, not to the local result, whose members are references.
Made Make(const char* what, TweenKind kind, Object* target, float duration) {
  auto made = Service().Create(kind, target);
  made.record.duration = CheckedDuration(duration, what);
  return {made.handle, &made.record, &made.extras};
}

// A transform tween to `end`; a null transform is logged and gets an inactive handle.
Made OnTransform(const char* what, TweenKind kind, Transform* transform, Vector4 end, float duration) {
  if (!transform) {
    Refuse(what, "the transform");
    return {};
  }
  // The transform is passed as the target too, so destroying it drops the tween and
  // Kill(transform) finds it.
  Made m = Make(what, kind, transform, duration);
  m.record->transform = transform;
  m.record->end = end;
  return m;
}

// Whole oscillations over the tween, at least one. Vibrato 10 over 0.5 s gives 5, and over 0.25 s
// gives 2.5, rounded up to 3; a negative vibrato or a zero duration gives 1.
float Cycles(int vibrato, float duration) {
  return std::max(1.0f, std::round(static_cast<float>(std::max(0, vibrato)) * duration));
}

// The end value stays zero because a punch returns to its start; its path comes from the shape
// fields alone.
Tween Punch(const char* what, TweenKind kind, Transform* transform, Vector3 punch, float duration, int vibrato,
            float elasticity, bool snapping) {
  Made m = OnTransform(what, kind, transform, {}, duration);
  if (m.record) {
    m.record->shape.strength = punch;
    // Reads the duration back from the record, where it has been checked; the raw argument could
    // be infinite and give an infinite count.
    m.record->shape.cycles = Cycles(vibrato, m.record->duration);
    m.record->shape.elasticity = Mathf::Clamp01(elasticity);
    m.record->snapping = snapping;
  }
  return m.handle;
}

Tween Shake(const char* what, TweenKind kind, Transform* transform, float duration, Vector3 strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
  Made m = OnTransform(what, kind, transform, {}, duration);
  if (m.record) {
    m.record->shape.strength = strength;
    m.record->shape.cycles = Cycles(vibrato, m.record->duration);
    // Degrees of turn either way, so 180 already covers every direction; 270 is cut to 180.
    m.record->shape.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    m.record->snapping = snapping;
    m.record->fadeOut = fadeOut;
  }
  return m.handle;
}

// T and kind are passed separately and nothing here ties them together, so the caller must pair
// them correctly: float with Float, Color with both Color and Alpha. A null target is accepted.
template <class T>
Made OnValue(const char* what, TweenKind kind, Object* target, std::function<T()> getter,
             std::function<void(T)> setter, Vector4 end, float duration) {
  // If both are empty, only the getter is named in the log.
  if (!getter || !setter) {
    Refuse(what, !getter ? "the getter" : "the setter");
    return {};
  }
  Made m = Make(what, kind, target, duration);
  m.record->end = end;
  m.extras->access = Access<T>{std::move(getter), std::move(setter)};
  return m;
}

}  // namespace

Tween Move(Transform* transform, Vector3 end, float duration) {
  return OnTransform("Move", TweenKind::Position, transform, Pack(end), duration).handle;
}

Tween LocalMove(Transform* transform, Vector3 end, float duration) {
  return OnTransform("LocalMove", TweenKind::LocalPosition, transform, Pack(end), duration).handle;
}

Tween Rotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode) {
  // A full turn has to keep the raw angles: as a quaternion, 360 degrees is the same orientation
  // as 0, and the turn would be lost.
  if (mode == RotateMode::FullTurn)
    return OnTransform("Rotate", TweenKind::EulerRotation, transform, Pack(endEuler), duration).handle;
  return OnTransform("Rotate", TweenKind::Rotation, transform, Pack(Quaternion::Euler(endEuler)), duration).handle;
}

Tween LocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode) {
  if (mode == RotateMode::FullTurn)
    return OnTransform("LocalRotate", TweenKind::LocalEulerRotation, transform, Pack(endEuler), duration).handle;
  return OnTransform("LocalRotate", TweenKind::LocalRotation, transform, Pack(Quaternion::Euler(endEuler)), duration).handle;
}

Tween RotateQuaternion(Transform* transform, Quaternion end, float duration) {
  // Scaled to unit length first, since only a unit quaternion is a pure rotation to slerp towards.
  return OnTransform("RotateQuaternion", TweenKind::Rotation, transform, Pack(end.normalized()), duration).handle;
}

Tween LocalRotateQuaternion(Transform* transform, Quaternion end, float duration) {
  return OnTransform("LocalRotateQuaternion", TweenKind::LocalRotation, transform, Pack(end.normalized()), duration).handle;
}

Tween Scale(Transform* transform, Vector3 end, float duration) {
  return OnTransform("Scale", TweenKind::Scale, transform, Pack(end), duration).handle;
}

Tween Scale(Transform* transform, float end, float duration) {
  return Scale(transform, Vector3{end, end, end}, duration);
}

Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  return Punch("PunchPosition", TweenKind::PunchPosition, transform, punch, duration, vibrato, elasticity, snapping);
}

Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch("PunchScale", TweenKind::PunchScale, transform, punch, duration, vibrato, elasticity, false);
}

Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  return Shake("ShakePosition", TweenKind::ShakePosition, transform, duration, strength, vibrato, randomness, snapping,
               fadeOut);
}

Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  // The same strength on all three axes; to keep an axis still, call the Vector3 overload with 0
  // for it.
  return ShakePosition(transform, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping,
                       fadeOut);
}

Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
  return Shake("ShakeRotation", TweenKind::ShakeRotation, transform, duration, strength, vibrato, randomness, false,
               fadeOut);
}

Tween ShakeRotation(Transform* transform, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
  return ShakeRotation(transform, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween ToFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration) {
  return OnValue<float>("ToFloat", TweenKind::Float, target, std::move(getter), std::move(setter),
                        Vector4{end, 0, 0, 0}, duration).handle;
}

Tween ToInt(Object* target, std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
  Made m = OnValue<int>("ToInt", TweenKind::Int, target, std::move(getter), std::move(setter), {}, duration);
  // The end is kept as an int because a float holds whole numbers exactly only up to 16777216;
  // 16777217 would land one short. The record is null when the getter or setter was refused.
  if (m.record) m.record->intTo = end;
  return m.handle;
}

Tween ToVector2(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration, AxisConstraint axis) {
  Made m = OnValue<Vector2>("ToVector2", TweenKind::Vector2, target, std::move(getter), std::move(setter), Pack(end),
                            duration);
  if (m.record) m.record->axis = axis;
  return m.handle;
}

Tween ToVector3(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration) {
  return OnValue<Vector3>("ToVector3", TweenKind::Vector3, target, std::move(getter), std::move(setter), Pack(end),
                          duration).handle;
}

Tween ToColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
              float duration) {
  return OnValue<Color>("ToColor", TweenKind::Color, target, std::move(getter), std::move(setter), Pack(end), duration).handle;
}

Tween ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
              float duration) {
  // The target alpha travels in x, the first component, not where Pack would put a colour's alpha.
  return OnValue<Color>("ToAlpha", TweenKind::Alpha, target, std::move(getter), std::move(setter),
                        Vector4{endAlpha, 0, 0, 0}, duration).handle;
}

Tween Typewriter(Object* target, std::function<void(const std::string&)> setter, std::string text, float duration,
                 bool richText) {
  // Checked here rather than in OnValue, because a typewriter has no getter: it starts from the
  // empty prefix.
  if (!setter) {
    Refuse("Typewriter", "the setter");
    return {};
  }
  Made m = Make("Typewriter", TweenKind::Text, target, duration);
  m.extras->access = TextAccess{TypewriterText(std::move(text), richText), std::move(setter), {}};
  return m.handle;
}

// A tween that moves nothing: its duration is the delay and its completion is the call. The owner
// is its target, so Kill(owner) cancels the call as well. A negative delay is logged and becomes
// 0.
Tween DelayedCall(float delay, std::function<void()> callback, Object* owner) {
  Made m = Make("DelayedCall", TweenKind::Call, owner, delay);
  m.extras->onComplete = std::move(callback);
  return m.handle;
}

int Kill(Object* target, bool complete) {
  // With no service there are no tweens, so the answer is 0 and none is created just to be
  // searched.
  TweenService* s = TweenService::Current();
  return s ? s->KillTweensOf(target, complete) : 0;
}

}  // namespace engine::Tweens
