/*
 * Steps each enabled particle system once a frame: old particles age and move, new ones are born,
 * and a culling box is fitted round what is left. OnEnable and OnDisable keep the shared list that
 * SimulateAll walks. Play and Stop mostly set flags and clocks; Simulate acts on them, turning
 * elapsed time into bursts and a steady rate that both end in Spawn. Play also marks the stop
 * action as owed, and Simulate settles it through Finish once emission is over and no particle
 * remains.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> all;
  return all;
}

constexpr float kGravity = 9.81f;

}  // namespace

ParticleSystem::ParticleSystem() {
  static const auto shared = std::make_shared<Material>("Particles");
  SetSharedMaterial(shared);
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::SimulateAll() {
  // A copy: a stop action may disable or destroy systems while this runs.
  std::vector<ParticleSystem*> systems = Registry();
  for (ParticleSystem* p : systems) {
    if (!p->isActiveAndEnabled()) continue;
    p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

void ParticleSystem::Awake() {
  uint64_t seed = randomSeed != 0 ? randomSeed : static_cast<uint64_t>(GetInstanceID()) * 0x9E3779B97F4A7C15ull;
  _random.Seed(seed);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  Registry().push_back(this);
  // Runs at every enable, not just the first. Children are left out because each has its own
  // playOnAwake and comes through here itself. OnDisable keeps the flags and particles, so a
  // system disabled in mid-play is still _playing, and Play returns at once and lets it resume.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  std::erase(Registry(), this);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  // Inactive children too: playing a parent starts the effect under it as a whole.
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // _playing stays set until the last particle dies, so a call during that tail restarts
    // nothing. After Stop it is down, and Play begins again from zero while older particles fly
    // on.
    if (p._playing) return;
    p._playing = true;
    p._emitting = true;
    p._time = 0.0f;
    p._emitDebt = 0.0f;
    p._awaitingFinish = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    p._playing = false;
    p._emitting = false;
    // The stop action still waits for the last particle (at the next step when cleared).
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p._particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (_emitting || !_particles.empty()) return true;
  if (!withChildren) return false;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (p != this && (p->_emitting || !p->_particles.empty())) return true;
  return false;
}

// The span includes `from` and excludes `to`, so a burst on the border of two steps fires once:
// with steps 0 to 0.1 and 0.1 to 0.2, a burst at 0.1 belongs to the second.
void ParticleSystem::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Spawn(b.count);
}

void ParticleSystem::Spawn(int count) {
  if (count <= 0) return;
  // With 990 alive of 1000, a request for 25 yields 10. Room is negative if maxParticles was
  // lowered below the live count, and the loop then runs zero times.
  int room = std::max(maxParticles, 0) - static_cast<int>(_particles.size());
  count = std::min(count, room);
  const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  for (int i = 0; i < count; ++i) {
    // Direction about the emitter's +z, start point on the shape.
    Vector3 dir{0, 0, 1}, pos{0, 0, 0};
    float phi = _random.Range(0.0f, 2.0f * Mathf::PI);
    switch (shape) {
      case ParticleShape::Point: break;
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        float z = _random.Range(-1.0f, 1.0f);
        if (shape == ParticleShape::Hemisphere) z = std::fabs(z);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(phi), r * std::sin(phi), z};
        pos = dir * (shapeRadius * _random.Value());
        break;
      }
      case ParticleShape::Cone: {
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap: 25
        // degrees gives cz from about 0.906 to 1, and 0 degrees gives straight ahead.
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        float cz = _random.Range(cosMax, 1.0f);
        float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        dir = {sz * std::cos(phi), sz * std::sin(phi), cz};
        // The square root keeps the density even over the disc: a quarter of the draws land within
        // half the radius, which is a quarter of the area. Sharing phi with dir makes particles
        // fan outwards.
        float rr = shapeRadius * std::sqrt(_random.Value());
        pos = {rr * std::cos(phi), rr * std::sin(phi), 0.0f};
        break;
      }
    }
    Particle p;
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(_random.Range(startLifetime.min, startLifetime.max), 1e-4f);
    float speed = _random.Range(startSpeed.min, startSpeed.max);
    p.startSize = _random.Range(startSize.min, startSize.max);
    p.startColor = Color::Lerp(startColor, startColor2, _random.Value());
    if (world) {
      p.position = toWorld.MultiplyPoint3x4(pos);
      p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    p.size = p.startSize;
    p.color = p.startColor * colorOverLifetime.Evaluate(0.0f);
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.0f);
  if (!_emitting && _particles.empty()) {
    // Idle (most systems, most frames: a muzzle flash between shots): nothing ages, moves or is
    // born. Its bounds are its place, read when asked, so that an idle system on a moving bone
    // does not make the bone chain's world poses be worked out every frame for nothing.
    const bool finished = _awaitingFinish;
    _playing = false;
    // Cleared before Finish so that the stop action runs once per Play.
    _awaitingFinish = false;
    _boundsAtPlace = true;
    if (finished) Finish();
    return;
  }
  _boundsAtPlace = false;
  // Existing particles age and move first; this step's new ones start where they are born.
  Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
  // Local particles move in the emitter's axes, so world down is turned into them and a tilted
  // emitter still drops its particles downwards.
  if (simulationSpace == ParticleSystemSimulationSpace::Local)
    gravity = transform()->InverseTransformDirection(gravity);
  std::erase_if(_particles, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  for (Particle& p : _particles) {
    // The position uses the new velocity: from rest, with gravityModifier 1 and dt 0.1, the speed
    // becomes 0.981 and the particle falls 0.0981 in this step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float life = p.age / p.lifetime;
    p.size = p.startSize * Mathf::LerpUnclamped(1.0f, sizeOverLifetimeEnd, life);
    p.color = p.startColor * colorOverLifetime.Evaluate(life);
  }

  if (_emitting) {
    float from = _time, to = _time + dt;
    auto rate = [&](float seconds) {
      // Whole particles are spawned and the fraction is carried over: at 25 a second and steps of
      // 0.1, a debt of 2.5 gives 2 now and 3 next time. Births refused by maxParticles are
      // deducted too, so they are dropped, not postponed.
      _emitDebt += std::max(rateOverTime, 0.0f) * seconds;
      int n = static_cast<int>(std::floor(_emitDebt));
      _emitDebt -= static_cast<float>(n);
      Spawn(n);
    };
    if (duration <= 0.0f) {
      // Nothing to run through: the bursts at 0 fire once.
      EmitBurstsBetween(0.0f, 1e-6f);
      _time = 0.0f;
      _emitting = false;
    } else {
      // One step may cross the end of the cycle several times. With duration 1, _time 0.9 and dt
      // 0.25, this loop covers 0.9 to 1 and the code below then covers 0 to 0.15.
      while (looping && to >= duration) {
        EmitBurstsBetween(from, duration);
        rate(duration - from);
        to -= duration;
        from = 0.0f;
      }
      if (!looping && to >= duration) {
        // The last cycle ends: bursts at exactly the duration still fire.
        EmitBurstsBetween(from, std::nextafter(duration, Mathf::Infinity));
        rate(duration - from);
        _time = duration;
        _emitting = false;
      } else {
        EmitBurstsBetween(from, to);
        rate(to - from);
        _time = to;
      }
    }
  }

  if (!_emitting && _particles.empty()) {
    bool finished = _awaitingFinish;
    _playing = false;
    _awaitingFinish = false;
    if (finished) Finish();
  }

  // Bounds for culling: the particles' centres grown by the largest half-size.
  if (_particles.empty()) {
    _bounds = Bounds(transform()->position(), Vector3::zero());
  } else {
    Vector3 lo = _particles[0].position, hi = lo;
    float half = 0.0f;
    for (const Particle& p : _particles) {
      lo = Vector3::Min(lo, p.position);
      hi = Vector3::Max(hi, p.position);
      half = std::max(half, std::fabs(p.size) * 0.5f);
    }
    // For centres at x 0 and 4 and size 1, half is 0.5, so the box is 5 wide about x 2.
    Bounds b((lo + hi) * 0.5f, hi - lo + Vector3::one() * (2.0f * half));
    _bounds = simulationSpace == ParticleSystemSimulationSpace::World
                  ? b
                  : TransformBounds(b, transform()->localToWorldMatrix());
  }
}

void ParticleSystem::Finish() {
  switch (stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Destroy(gameObject()); break;
  }
}

Bounds ParticleSystem::bounds() const {
  return _boundsAtPlace ? Bounds(transform()->position(), Vector3::zero()) : _bounds;
}

}  // namespace engine
