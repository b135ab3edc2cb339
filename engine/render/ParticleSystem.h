#pragma once
// Bursts and streams of camera-facing billboards: flashes, sparkles, explosions.
// Simulated in the frame's animation step (headless too), drawn in the transparent queue.
//
// A system runs for `duration` seconds after Play (again and again when looping), emitting its
// bursts at their times and `rateOverTime` particles a second; each particle flies from the
// emitter's shape at its start speed, falls with gravity, and takes its colour and size over its
// life from the gradient and the size factor.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens once a system that is not looping has finished and its last particle died.
enum class ParticleSystemStopAction { None, Disable, Destroy };
// Where particles start and which way they fly; the axis is the emitter's forward (+z).
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };

struct FloatRange {
  float min = 0.0f, max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the system's duration
  int count = 10;
};

struct Particle {
  Vector3 position;  // world space, or the emitter's space when simulated locally
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  float size = 1.0f;  // this frame's, after the size over life
  Color color;        // this frame's, after the colour over life
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  // Main settings.
  float duration = 1.0f;  // seconds
  bool looping = false;
  bool playOnAwake = true;
  FloatRange startLifetime{1.0f};  // seconds
  FloatRange startSpeed{5.0f};     // world units a second
  FloatRange startSize{0.2f};      // world units across
  Color startColor = Color::white();
  Color startColor2 = Color::white();  // each particle starts somewhere between the two colours
  float gravityModifier = 0.0f;        // times 9.81 units/s² downwards
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  // 0 seeds from the object's instance id, so a run replays the same sparks.
  uint32_t randomSeed = 0;

  // Emission.
  float rateOverTime = 0.0f;  // particles a second while emitting
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   // cone half-angle, degrees
  float shapeRadius = 0.1f;   // world units

  // Over the particle's life (0 at birth, 1 at death).
  Gradient colorOverLifetime;
  float sizeOverLifetimeEnd = 1.0f;  // size factor at death; 1 at birth, linear between

  // Starts the system (and, with children, every system below it) from the beginning of its
  // duration; a system already playing goes on as it is.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  // Playing: started and not stopped, until a system that does not loop has passed its
  // duration and its last particle has died.
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing && _particles.empty(); }
  // Emitting or with particles left (this system, and with children every one below it).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Seconds into the current cycle of the duration.
  float time() const { return _time; }
  const std::vector<Particle>& particles() const { return _particles; }

  // Advances the system by dt seconds; the frame's animation step calls it.
  void Simulate(float dt);
  // Every enabled system on an active object; the frame's animation step simulates each.
  static const std::vector<ParticleSystem*>& All();
  static void SimulateAll();

  Bounds bounds() const override;
  RendererKind rendererKind() const override { return RendererKind::Particles; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& fn);
  void EmitBurstsBetween(float from, float to);
  void Spawn(int count);
  void Finish();

  std::vector<Particle> _particles;
  RandomGenerator _random;
  float _time = 0.0f;
  float _emitDebt = 0.0f;  // fraction of a particle owed by the rate
  bool _playing = false;
  bool _emitting = false;
  bool _awaitingFinish = false;  // the stop action is owed once a played system runs out
  Bounds _bounds;
  bool _boundsAtPlace = false;  // idle at the last step: the bounds are an empty box at its place
};

}  // namespace engine
