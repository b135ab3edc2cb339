#include "engine/tween/TweenService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenMath.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

using tween_detail::Access;
using tween_detail::AsColor;
using tween_detail::AsQuaternion;
using tween_detail::AsVector2;
using tween_detail::AsVector3;
using tween_detail::Pack;
using tween_detail::SinCos;
using tween_detail::TextAccess;
using tween_detail::TweenExtras;
using tween_detail::TweenKind;
using tween_detail::TweenRecord;

struct TweenService::Chunk {
  std::array<TweenRecord, kChunkSize> records;
  std::array<TweenExtras, kChunkSize> extras;
};

namespace {

TweenService* g_current = nullptr;
// Serial numbers are never reused in a run, so a handle kept across a scene or an engine can
// never be mistaken for a newer tween in the same slot.
uint64_t g_nextSerial = 0;

// Frame steps are floats; 12 steps of 1/60 s may sum a hair under 0.2 s.
constexpr double kEndTolerance = 1e-6;

float LerpF(float a, float b, float e) { return e == 1.0f ? b : a + (b - a) * e; }
Vector3 LerpV3(Vector4 a, Vector4 b, float e) {
  return e == 1.0f ? AsVector3(b) : Vector3::LerpUnclamped(AsVector3(a), AsVector3(b), e);
}
Vector4 LerpV4(Vector4 a, Vector4 b, float e) {
  if (e == 1.0f) return b;
  return {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e, a.w + (b.w - a.w) * e};
}
// Readies SlerpQ: the angle between from and to, and whether to go through -to (the same
// orientation on from's side of the sphere: the shortest way). `to` itself is kept, so the
// tween lands on exactly the quaternion it was given.
void PrepareSlerp(TweenRecord& r) {
  const Vector4& b = r.to;
  float d = r.from.x * b.x + r.from.y * b.y + r.from.z * b.z + r.from.w * b.w;
  r.slerpFlip = d < 0.0f;
  d = std::fabs(d);
  r.slerpCos = d;
  if (d > 0.9995f) {
    r.slerpAngle = 0.0f;  // nearly equal: a normalised lerp is as good and safe
    r.slerpInvSin = 0.0f;
    return;
  }
  r.slerpAngle = std::acos(d);
  r.slerpInvSin = 1.0f / std::sin(r.slerpAngle);
}

// The weights of a slerp are sin((1 - e)a) / sin a and sin(ea) / sin a; the first is
// cos(ea) - cos a * (the second), so one sine and cosine of ea (at most a quarter turn while e
// stays in 0..1) serve both.
Quaternion SlerpQ(const TweenRecord& r, float e) {
  const Vector4& a = r.from;
  const Vector4& b = r.to;
  if (e == 1.0f) return AsQuaternion(b);
  if (e == 0.0f) return AsQuaternion(a);
  float wa = 1.0f - e, wb = e;
  if (r.slerpInvSin != 0.0f) {
    float s, c;
    SinCos(e * r.slerpAngle, s, c);
    wb = s * r.slerpInvSin;
    wa = c - r.slerpCos * wb;
  }
  if (r.slerpFlip) wb = -wb;
  // Unit to rounding for a slerp; a normalised lerp's is renormalised by the transform.
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
Quaternion Lanes(tween_detail::Float4 q) { return {q[0], q[1], q[2], q[3]}; }
Vector4 Add(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// The punch's offset, as a fraction of the punch, at play fraction u (see Tweens.h).
float PunchWave(float u, float cycles, float elasticity) {
  if (!(u > 0.0f) || u >= 1.0f) return 0.0f;
  float s = std::sin(2.0f * Mathf::PI * cycles * u);
  float peak = 0.25f / cycles;
  float amplitude = u <= peak ? 1.0f : (1.0f - u) / (1.0f - peak);
  return amplitude * (s >= 0.0f ? s : s * elasticity);
}

// ---- shakes ----

Vector3 AxisMask(Vector3 strength) {
  return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
}

Vector3 FirstAxis(Vector3 mask) {
  if (mask.x != 0.0f) return Vector3::right();
  if (mask.y != 0.0f) return Vector3::up();
  if (mask.z != 0.0f) return Vector3::forward();
  return Vector3::zero();
}

// A leg's helpers, inlined into the leg so its values stay in registers.
#define MF_LEG_INLINE inline __attribute__((always_inline))

Vector3 RandomDirection(Vector3 mask) {
  RandomGenerator& random = Random::Shared();
  for (int attempt = 0; attempt < 8; ++attempt) {
    Vector3 v = Vector3::Scale(Random::onUnitSphere(random), mask);
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
  return FirstAxis(mask);
}

// v scaled to unit length by one reciprocal (a leg's directions are unit to float rounding
// either way; three divides are most of what a leg costs besides its draws).
MF_LEG_INLINE Vector3 Unit(Vector3 v) { return v * (1.0f / v.magnitude()); }

// The draws Random::onUnitSphere makes, without its final divide: a point inside the unit sphere
// and its length m, which the caller scales by where it needs to.
MF_LEG_INLINE Vector3 SphereDraw(RandomGenerator& random, float& m) {
  for (;;) {
    Vector3 p = Random::insideUnitSphere(random);
    m = p.magnitude();
    if (m > 1e-4f) return p;
  }
}

// The direction opposite `previous`, turned by up to `randomness` degrees, within the axes the
// shake may use; its draws come from `random`.
MF_LEG_INLINE Vector3 TurnAway(Vector3 previous, float randomness, Vector3 mask, RandomGenerator& random) {
  Vector3 back = -previous;
  int axes = static_cast<int>(mask.x + mask.y + mask.z);
  if (randomness <= 0.0f || axes < 2) return back;
  Vector3 axis;
  if (axes == 2) {
    // Turning about the plane's normal keeps the direction in the plane.
    axis = Vector3::one() - mask;
  } else {
    // back x (p / m) is (back x p) / m, and only its direction is kept: the divide is left out.
    float m;
    axis = Vector3::Cross(back, SphereDraw(random, m));
    if (axis.sqrMagnitude() < 1e-8f * (m * m))
      axis = Vector3::Cross(back, std::fabs(back.y) < 0.9f ? Vector3::up() : Vector3::right());
    axis = Unit(axis);
  }
  // `axis` is a unit vector square to `back`, so the turn is back cos a + (axis x back) sin a.
  float angle = random.Symmetric(randomness);
  float s, c;
  SinCos(angle * Mathf::Deg2Rad, s, c);
  Vector3 turned = Vector3::Scale(back * c + Vector3::Cross(axis, back) * s, mask);
  return turned.sqrMagnitude() > 1e-8f ? Unit(turned) : back;
}

// Offset k of N (1-based).
Vector3 DrawShakeOffset(TweenRecord& r, int k) {
  auto& s = r.shape;
  Vector3 mask = AxisMask(s.strength);
  if (k == 1) {
    s.direction = RandomDirection(mask);
  } else {
    // A leg's draws work on a copy of the shared generator, which stays in registers between
    // them (a chain of a dozen steps otherwise goes through memory at each), and is written back.
    RandomGenerator& shared = Random::Shared();
    RandomGenerator random = shared;
    s.direction = TurnAway(s.direction, s.randomness, mask, random);
    shared = random;
  }
  float n = s.cycles;
  float amplitude = r.fadeOut ? (n - static_cast<float>(k) + 1.0f) / n : 1.0f;
  return Vector3::Scale(s.direction, s.strength) * amplitude;
}

void StartShake(TweenRecord& r) {
  r.shape.leg = 0;
  r.shape.from = Vector4{};
  r.shape.direction = Vector3::zero();
  r.shape.to = Pack(DrawShakeOffset(r, 1));
}

__attribute__((noinline)) void NextShakeLeg(TweenRecord& r) {
  auto& s = r.shape;
  s.leg += 1;
  s.from = s.to;
  int k = s.leg + 1;  // the offset this leg goes to; past the last one it returns to the start
  s.to = k > static_cast<int>(s.cycles) ? Vector4{} : Pack(DrawShakeOffset(r, k));
}

// The leg play fraction u falls in, and f = u (N + 1), from which a frame takes its place in it.
MF_LEG_INLINE int ShakeLegAt(const TweenRecord& r, float u, float& f) {
  int legs = static_cast<int>(r.shape.cycles) + 1;
  f = std::max(0.0f, u) * static_cast<float>(legs);
  // f is not negative, so truncation is its floor (and needs no library call).
  return std::min(legs - 1, static_cast<int>(f));
}

// Legs are only ever walked forwards: an ease that runs time back holds the shake at its current
// leg's start.
__attribute__((noinline)) void WalkShakeLegs(TweenRecord& r, float u) {
  if (u >= 1.0f) return;
  float f;
  const int leg = ShakeLegAt(r, u, f);
  while (r.shape.leg < leg) NextShakeLeg(r);
}

// Offset at play fraction u, as four lanes (x, y, z, 0), when u lies in the current leg (or past
// the end); false when a new leg is due first (WalkShakeLegs). The lanes are
// Vector3::LerpUnclamped's sums, bit for bit.
MF_LEG_INLINE bool ShakeOffsetInLeg(const TweenRecord& r, float u, tween_detail::Float4& offset) {
  if (u >= 1.0f) {
    offset = tween_detail::Float4{0.0f, 0.0f, 0.0f, 0.0f};
    return true;
  }
  float f;
  if (r.shape.leg < ShakeLegAt(r, u, f)) return false;
  float local = Mathf::Clamp01(f - static_cast<float>(r.shape.leg));
  const tween_detail::Float4 a = tween_detail::Load4(r.shape.from), b = tween_detail::Load4(r.shape.to);
  offset = a + (b - a) * local;
  return true;
}

MF_LEG_INLINE tween_detail::Float4 ShakeOffset4(TweenRecord& r, float u) {
  tween_detail::Float4 offset{};
  if (!ShakeOffsetInLeg(r, u, offset)) {
    WalkShakeLegs(r, u);
    ShakeOffsetInLeg(r, u, offset);
  }
  return offset;
}

MF_LEG_INLINE Vector3 ShakeOffset(TweenRecord& r, float u) {
  const tween_detail::Float4 o = ShakeOffset4(r, u);
  return {o[0], o[1], o[2]};
}

MF_LEG_INLINE void SetShakeRotation(TweenRecord& r, tween_detail::Float4 degrees) {
  const tween_detail::Float4 q = r.smallTurns ? tween_detail::EulerRotation4Small(degrees) : tween_detail::EulerRotation4Lanes(degrees);
  r.transform->SetLocalRotationNearUnit(Lanes(tween_detail::Multiply4(tween_detail::Load4(r.from), q)));
}

__attribute__((noinline)) void ApplyShakeRotationNewLeg(TweenRecord& r, float e) {
  WalkShakeLegs(r, e);
  tween_detail::Float4 degrees{};
  ShakeOffsetInLeg(r, e, degrees);
  SetShakeRotation(r, degrees);
}

// The shakes' values at play fraction e, out of line: kept out of Apply, they leave its other
// kinds' code as it was. The rotation shake, the costliest tween of a frame, is called from the
// walk directly, past Apply's switch; a frame within its leg calls nothing (a new leg goes
// through ApplyShakeRotationNewLeg), so it needs no registers saved or stack.
__attribute__((noinline)) void ApplyShakeRotation(TweenRecord& r, float e) {
  tween_detail::Float4 degrees{};
  if (!ShakeOffsetInLeg(r, e, degrees)) return ApplyShakeRotationNewLeg(r, e);
  SetShakeRotation(r, degrees);
}

__attribute__((noinline)) void ApplyShakePosition(TweenRecord& r, float e) {
  Vector3 p = AsVector3(r.from) + ShakeOffset(r, e);
  r.transform->SetLocalPosition(r.snapping ? Snap(p) : p);
}

// ---- start values and applying a value ----

void Startup(TweenRecord& r, TweenExtras& x) {
  r.started = true;
  Transform* t = r.transform;
  auto absolute = [&](Vector4 from) { return r.relative ? Add(from, r.end) : r.end; };
  switch (r.kind) {
    case TweenKind::Call:
      break;
    case TweenKind::Position:
      r.from = Pack(t->position());
      r.to = absolute(r.from);
      break;
    case TweenKind::LocalPosition:
      r.from = Pack(t->localPosition());
      r.to = absolute(r.from);
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Quaternion q = r.kind == TweenKind::Rotation ? t->rotation() : t->localRotation();
      r.from = Pack(q);
      r.to = Pack(r.relative ? q * AsQuaternion(r.end) : AsQuaternion(r.end));
      PrepareSlerp(r);
      break;
    }
    case TweenKind::EulerRotation:
      r.from = Pack(t->eulerAngles());
      r.to = absolute(r.from);
      break;
    case TweenKind::LocalEulerRotation:
      r.from = Pack(t->localEulerAngles());
      r.to = absolute(r.from);
      break;
    case TweenKind::Scale:
      r.from = Pack(t->localScale());
      r.to = absolute(r.from);
      break;
    case TweenKind::PunchPosition:
      r.from = Pack(t->localPosition());
      break;
    case TweenKind::PunchScale:
      r.from = Pack(t->localScale());
      break;
    case TweenKind::ShakePosition:
      r.from = Pack(t->localPosition());
      StartShake(r);
      break;
    case TweenKind::ShakeRotation: {
      r.from = Pack(t->localRotation());
      // An offset's lanes stay within the strength (a unit direction, scaled by at most 1), so
      // with room for rounding every half-angle is under the shortest series' 0.05.
      const Vector3& s = r.shape.strength;
      r.smallTurns = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * tween_detail::kHalfAngle < 0.049f;
      StartShake(r);
      break;
    }
    case TweenKind::Float:
      r.from = {std::get<Access<float>>(x.access).get(), 0, 0, 0};
      r.to = absolute(r.from);
      break;
    case TweenKind::Int:
      r.intFrom = std::get<Access<int>>(x.access).get();
      if (r.relative) r.intTo += r.intFrom;
      break;
    case TweenKind::Vector2:
      r.from = Pack(std::get<Access<Vector2>>(x.access).get());
      r.to = absolute(r.from);
      break;
    case TweenKind::Vector3:
      r.from = Pack(std::get<Access<Vector3>>(x.access).get());
      r.to = absolute(r.from);
      break;
    case TweenKind::Color:
      r.from = Pack(std::get<Access<Color>>(x.access).get());
      r.to = absolute(r.from);
      break;
    case TweenKind::Alpha:
      r.from = {std::get<Access<Color>>(x.access).get().a, 0, 0, 0};
      r.to = absolute(r.from);
      break;
    case TweenKind::Text:
      r.shown = -1;
      break;
  }
}

// Applies progress e (eased; for punches and shakes, the play fraction).
void Apply(TweenRecord& r, TweenExtras& x, float e) {
  Transform* t = r.transform;
  switch (r.kind) {
    case TweenKind::Call:
      break;
    case TweenKind::Position: t->SetPosition(LerpV3(r.from, r.to, e)); break;
    case TweenKind::LocalPosition: t->SetLocalPosition(LerpV3(r.from, r.to, e)); break;
    // In between, rotations made of unit ones are unit to rounding and a Newton step renormalises
    // them; the ends are set as given, so a tween lands exactly where the transform would put it.
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const bool local = r.kind == TweenKind::LocalRotation;
      const Quaternion q = SlerpQ(r, e);
      if (e == 0.0f || e == 1.0f) {
        local ? t->SetLocalRotation(q) : t->SetRotation(q);
      } else {
        local ? t->SetLocalRotationNearUnit(q) : t->SetRotationNearUnit(q);
      }
      break;
    }
    case TweenKind::EulerRotation:
    case TweenKind::LocalEulerRotation: {
      const bool local = r.kind == TweenKind::LocalEulerRotation;
      if (e == 0.0f || e == 1.0f) {
        const Quaternion q = Quaternion::Euler(LerpV3(r.from, r.to, e));
        local ? t->SetLocalRotation(q) : t->SetRotation(q);
      } else {
        // The angles' lanes are LerpV3's sums (from and to have w 0), kept in four lanes.
        const tween_detail::Float4 a = tween_detail::Load4(r.from), b = tween_detail::Load4(r.to);
        const tween_detail::Float4 q = tween_detail::EulerRotation4Lanes(a + (b - a) * e);
        local ? t->SetLocalRotationNearUnit(Lanes(q)) : t->SetRotationNearUnit(Lanes(q));
      }
      break;
    }
    case TweenKind::Scale: t->SetLocalScale(LerpV3(r.from, r.to, e)); break;
    case TweenKind::PunchPosition: {
      Vector3 p = AsVector3(r.from) + r.shape.strength * PunchWave(e, r.shape.cycles, r.shape.elasticity);
      t->SetLocalPosition(r.snapping ? Snap(p) : p);
      break;
    }
    case TweenKind::PunchScale:
      t->SetLocalScale(AsVector3(r.from) + r.shape.strength * PunchWave(e, r.shape.cycles, r.shape.elasticity));
      break;
    case TweenKind::ShakePosition:
      ApplyShakePosition(r, e);
      break;
    case TweenKind::ShakeRotation:
      ApplyShakeRotation(r, e);
      break;
    case TweenKind::Float:
      std::get<Access<float>>(x.access).set(LerpF(r.from.x, r.to.x, e));
      break;
    case TweenKind::Int: {
      double v = static_cast<double>(r.intFrom) + static_cast<double>(r.intTo - r.intFrom) * static_cast<double>(e);
      std::get<Access<int>>(x.access).set(e == 1.0f ? static_cast<int>(r.intTo) : static_cast<int>(std::llround(v)));
      break;
    }
    case TweenKind::Vector2: {
      auto& a = std::get<Access<Vector2>>(x.access);
      Vector2 v = AsVector2(LerpV4(r.from, r.to, e));
      if (r.axis != AxisConstraint::None) {
        Vector2 current = a.get();
        (r.axis == AxisConstraint::X ? current.x : current.y) = r.axis == AxisConstraint::X ? v.x : v.y;
        v = current;
      }
      a.set(v);
      break;
    }
    case TweenKind::Vector3:
      std::get<Access<Vector3>>(x.access).set(LerpV3(r.from, r.to, e));
      break;
    case TweenKind::Color:
      std::get<Access<Color>>(x.access).set(AsColor(LerpV4(r.from, r.to, e)));
      break;
    case TweenKind::Alpha: {
      auto& a = std::get<Access<Color>>(x.access);
      Color c = a.get();
      c.a = LerpF(r.from.x, r.to.x, e);
      a.set(c);
      break;
    }
    case TweenKind::Text: {
      auto& a = std::get<TextAccess>(x.access);
      int count = a.text.visibleCount();
      // The small bias keeps 0.6 × 5 from flooring to 2.
      int n = e >= 1.0f ? count : std::clamp(static_cast<int>(std::floor(e * static_cast<float>(count) + 1e-4f)), 0, count);
      if (n != r.shown) {
        r.shown = n;
        a.shown.assign(a.text.text(), 0, a.text.PrefixLength(n));
        a.set(a.shown);
      }
      break;
    }
  }
}

bool IsShape(TweenKind k) {
  return k == TweenKind::PunchPosition || k == TweenKind::PunchScale || k == TweenKind::ShakePosition ||
         k == TweenKind::ShakeRotation;
}

// Loop `loop` plays backwards in a yoyo; shakes only play forwards.
bool Backwards(const TweenRecord& r, int loop) {
  return r.loopType == LoopType::Yoyo && (loop & 1) && r.kind != TweenKind::ShakePosition &&
         r.kind != TweenKind::ShakeRotation;
}

void ApplyAt(TweenRecord& r, TweenExtras& x, float p, int loop) {
  // A linear rotation shake takes p as it is: shakes never play backwards, and ShakeOffset4 reads
  // a p outside 0..1 (or not a number) as the clamp would.
  if (r.kind == TweenKind::ShakeRotation && r.ease == Ease::Linear) {
    ApplyShakeRotation(r, p);
    return;
  }
  float t = Backwards(r, loop) ? 1.0f - p : p;
  // Linear (every shake, punch and typewriter) spares the call: EaseValue's ends, then t itself.
  const float e = r.ease != Ease::Linear ? EaseValue(r.ease, t) : !(t > 0.0f) ? 0.0f : t >= 1.0f ? 1.0f : t;
  Apply(r, x, e);
}

}  // namespace

const char* tween_detail::KindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::Call: return "delayed call";
    case TweenKind::Position: return "move";
    case TweenKind::LocalPosition: return "local move";
    case TweenKind::Rotation: return "rotation";
    case TweenKind::LocalRotation: return "local rotation";
    case TweenKind::EulerRotation: return "full-turn rotation";
    case TweenKind::LocalEulerRotation: return "local full-turn rotation";
    case TweenKind::Scale: return "scale";
    case TweenKind::PunchPosition: return "position punch";
    case TweenKind::PunchScale: return "scale punch";
    case TweenKind::ShakePosition: return "position shake";
    case TweenKind::ShakeRotation: return "rotation shake";
    case TweenKind::Float: return "float";
    case TweenKind::Int: return "int";
    case TweenKind::Vector2: return "vector2";
    case TweenKind::Vector3: return "vector3";
    case TweenKind::Color: return "colour";
    case TweenKind::Alpha: return "fade";
    case TweenKind::Text: return "typewriter";
  }
  return "tween";
}

// ---- the service ----------------------------------------------------------------------------

TweenService::TweenService() { g_current = this; }

TweenService::~TweenService() {
  KillAll(false);
  Compact();
  if (g_current == this) g_current = nullptr;
}

TweenService* TweenService::Current() { return g_current; }

void TweenService::OnLateStep() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenService::OnSceneUnloading(Scene&) { KillAll(false); }

TweenRecord& TweenService::RecordAt(uint32_t slot) { return _chunks[slot / kChunkSize]->records[slot % kChunkSize]; }
TweenExtras& TweenService::ExtrasAt(uint32_t slot) { return _chunks[slot / kChunkSize]->extras[slot % kChunkSize]; }

uint32_t TweenService::AllocateSlot() {
  if (!_free.empty()) {
    uint32_t slot = _free.back();
    _free.pop_back();
    return slot;
  }
  uint32_t slot = _nextUnused++;
  if (slot / kChunkSize >= _chunks.size()) _chunks.push_back(std::make_unique<Chunk>());
  return slot;
}

TweenService::Created TweenService::Create(TweenKind kind, Object* target) {
  uint32_t slot = AllocateSlot();
  TweenRecord& r = RecordAt(slot);
  r.serial = ++g_nextSerial;
  r.kind = kind;
  r.alive = true;
  r.ease = IsShape(kind) || kind == TweenKind::Text || kind == TweenKind::Call ? Ease::Linear : kDefaultEase;
  if (target) {
    r.target = target;
    r.targetLife = target->Life();
  }
  ++_aliveCount;
  _active.push_back(slot);
  return {Tween(slot, r.serial), r, ExtrasAt(slot)};
}

TweenRecord* TweenService::Find(const Tween& handle, TweenExtras** extras) {
  if (handle._serial == 0 || handle._slot >= _nextUnused) return nullptr;
  TweenRecord& r = RecordAt(handle._slot);
  if (r.serial != handle._serial || !r.alive || r.TargetGone()) return nullptr;
  if (extras) *extras = &ExtrasAt(handle._slot);
  return &r;
}

void TweenService::MarkDead(TweenRecord& r) {
  if (!r.alive) return;
  r.alive = false;
  --_aliveCount;
  _hasDead = true;
}

void TweenService::Kill(const Tween& handle) {
  if (TweenRecord* r = Find(handle)) MarkDead(*r);
}

void TweenService::Complete(const Tween& handle) {
  TweenExtras* x = nullptr;
  if (TweenRecord* r = Find(handle, &x)) FinishGuarded(*r, *x);
}

void TweenService::Finish(TweenRecord& r, TweenExtras& x) {
  if (r.finishing || !r.alive) return;
  r.finishing = true;
  if (!r.started) Startup(r, x);
  int lastLoop = r.loops < 0 ? 0 : r.loops - 1;
  Apply(r, x, Backwards(r, lastLoop) ? 0.0f : 1.0f);
  if (r.hasOnUpdate) {
    x.onUpdate();
    if (!r.alive) return;  // the update callback killed it
  }
  MarkDead(r);
  if (x.onComplete) x.onComplete();
}

void TweenService::FinishGuarded(TweenRecord& r, TweenExtras& x) {
  ++_busy;
  try {
    Finish(r, x);
  } catch (...) {
    Log::Exception(std::current_exception(), std::string("Tween (") + tween_detail::KindName(r.kind) + ")");
    MarkDead(r);
  }
  --_busy;
}

void TweenService::Advance(TweenRecord& r, TweenExtras& x, float dt) {
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += dt;
    if (r.delayElapsed + kEndTolerance < r.delay) return;
    // What is left of this frame after the delay is the tween's own first step.
    dt = static_cast<float>(std::max(0.0, r.delayElapsed - r.delay));
    r.delayElapsed = r.delay;
  }
  if (!r.started) Startup(r, x);
  if (r.duration <= 0.0f) {
    // Loops of nothing would never end; a zero-length tween plays once.
    Finish(r, x);
    return;
  }
  r.position += dt;
  if (r.position + kEndTolerance >= r.duration) {
    auto wraps = static_cast<int64_t>(std::floor((r.position + kEndTolerance) / r.duration));
    if (r.loops >= 0 && r.completedLoops + wraps >= r.loops) {
      Finish(r, x);
      return;
    }
    r.completedLoops = static_cast<int>(std::min<int64_t>(r.completedLoops + wraps, 1 << 30));
    r.position = std::max(0.0, r.position - static_cast<double>(wraps) * r.duration);
    if (r.kind == TweenKind::ShakePosition || r.kind == TweenKind::ShakeRotation) StartShake(r);
  }
  ApplyAt(r, x, static_cast<float>(r.position / r.duration), r.completedLoops);
  if (r.hasOnUpdate) x.onUpdate();
}

void TweenService::Update(float deltaTime, float unscaledDeltaTime) {
  Compact();
  ++_busy;
  // Tweens created by callbacks during this walk land past `n` and start next frame.
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = _active[i];
    TweenRecord& r = RecordAt(slot);
    if (!r.alive) continue;
    if (r.TargetGone()) {
      MarkDead(r);
      continue;
    }
    if (r.paused) continue;
    try {
      Advance(r, ExtrasAt(slot), r.realTime ? unscaledDeltaTime : deltaTime);
    } catch (...) {
      Log::Exception(std::current_exception(), std::string("Tween (") + tween_detail::KindName(r.kind) + ")");
      MarkDead(r);
    }
  }
  --_busy;
  Compact();
}

int TweenService::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  ++_busy;
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = _active[i];
    TweenRecord& r = RecordAt(slot);
    if (!r.alive || r.TargetGone() || r.target != target) continue;
    ++count;
    if (complete) {
      FinishGuarded(r, ExtrasAt(slot));
    } else {
      MarkDead(r);
    }
  }
  --_busy;
  Compact();
  return count;
}

void TweenService::KillAll(bool complete) {
  ++_busy;
  const size_t n = _active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = _active[i];
    TweenRecord& r = RecordAt(slot);
    if (complete && r.alive && !r.TargetGone()) {
      FinishGuarded(r, ExtrasAt(slot));
    } else {
      MarkDead(r);
    }
  }
  --_busy;
  Compact();
}

void TweenService::Compact() {
  // Never while a walk or a callback runs: a record must outlive the code that uses it.
  if (_busy > 0 || _compacting || !_hasDead) return;
  _compacting = true;
  _hasDead = false;
  _scratch.clear();
  size_t kept = 0;
  for (uint32_t slot : _active) {
    if (RecordAt(slot).alive) {
      _active[kept++] = slot;
    } else {
      _scratch.push_back(slot);
    }
  }
  _active.resize(kept);
  for (uint32_t slot : _scratch) {
    // Captured state is destroyed only after the slot is clean and free: a destructor that
    // makes a new tween finds the lists consistent.
    TweenExtras released = std::move(ExtrasAt(slot));
    ExtrasAt(slot) = TweenExtras{};
    RecordAt(slot) = TweenRecord{};
    _free.push_back(slot);
  }
  _scratch.clear();
  _compacting = false;
}

}  // namespace engine
