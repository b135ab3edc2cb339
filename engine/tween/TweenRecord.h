#pragma once
// Internal to the tween module: what the service keeps for one tween. The hot part
// (TweenRecord) is walked every frame; the callbacks and accessors (TweenExtras) are touched
// only by the kinds that need them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TypewriterText.h"

namespace engine {

class Transform;

namespace tween_detail {

enum class TweenKind : uint8_t {
  Call,  // no value: a delayed call
  Position,
  LocalPosition,
  Rotation,            // quaternion, shortest way
  LocalRotation,
  EulerRotation,       // Euler angles, full turn
  LocalEulerRotation,
  Scale,
  PunchPosition,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  Float,
  Int,
  Vector2,
  Vector3,
  Color,
  Alpha,
  Text,
};

const char* KindName(TweenKind kind);

// Punch and shake parameters, and the shake's current leg.
struct ShapeState {
  engine::Vector3 strength;  // the punch, or the shake strength per axis
  float cycles = 1.0f;       // punch: oscillations over the tween; shake: number of offsets N
  union {                    // each kind sets its own (a record stays within four cache lines)
    float elasticity = 1.0f; // punch
    float randomness;        // shake: degrees
  };
  int leg = 0;               // shake: current leg, 0..N
  // Shake: offsets at the ends of the current leg, w 0 (four lanes, so a frame loads each at once).
  Vector4 from, to;
  engine::Vector3 direction; // shake: direction of the last offset drawn
};

struct TweenRecord {
  uint64_t serial = 0;  // 0 while the slot is free
  TweenKind kind = TweenKind::Call;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  AxisConstraint axis = AxisConstraint::None;
  bool alive = false;
  bool started = false;    // start values read
  bool finishing = false;  // inside its completion: a second Complete does nothing
  bool paused = false;
  bool realTime = false;
  bool relative = false;
  bool snapping = false;
  bool fadeOut = false;
  bool hasOnUpdate = false;  // spares the walk a look at the cold extras
  bool slerpFlip = false;    // rotation kinds: the slerp goes to -to (see slerpAngle below)
  // Rotation shake: every half-angle it can reach is a few degrees, within the shortest series.
  bool smallTurns = false;
  int loops = 1;  // -1: endless
  int completedLoops = 0;
  int shown = -1;  // typewriter: characters shown so far
  float duration = 0.0f;
  float delay = 0.0f;
  double delayElapsed = 0.0;
  double position = 0.0;  // seconds into the current loop

  Object* target = nullptr;        // valid while targetLife->object is set
  Transform* transform = nullptr;  // the target, for transform kinds
  std::shared_ptr<LifeBlock> targetLife;
  std::shared_ptr<LifeBlock> linkLife;

  Vector4 end;         // as given: absolute, or an offset when relative
  Vector4 from, to;    // read and computed on the first frame of play
  int64_t intFrom = 0, intTo = 0;  // Int kind: exact whole numbers beyond float's 2^24
  // Rotation kinds: the slerp's angle between from and to, its cosine, and 1 / sin of it (0: lerp
  // instead), worked out once so a frame costs one short sine and cosine (TweenMath.h).
  float slerpAngle = 0.0f, slerpCos = 1.0f, slerpInvSin = 0.0f;
  ShapeState shape;

  bool TargetGone() const {
    return (targetLife && !targetLife->object) || (linkLife && !linkLife->object);
  }
};

template <class T>
struct Access {
  std::function<T()> get;
  std::function<void(T)> set;
};

struct TextAccess {
  TypewriterText text;
  std::function<void(const std::string&)> set;
  std::string shown;  // reused between frames so typing does not allocate per character
};

struct TweenExtras {
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::variant<std::monostate, Access<float>, Access<int>, Access<engine::Vector2>, Access<engine::Vector3>,
               Access<engine::Color>, TextAccess>
      access;
};

inline Vector4 Pack(engine::Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
inline Vector4 Pack(engine::Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
inline Vector4 Pack(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector4 Pack(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
inline engine::Vector2 AsVector2(Vector4 v) { return {v.x, v.y}; }
inline engine::Vector3 AsVector3(Vector4 v) { return {v.x, v.y, v.z}; }
inline Quaternion AsQuaternion(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
inline engine::Color AsColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace tween_detail
}  // namespace engine
