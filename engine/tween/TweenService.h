#pragma once
// The tween service: an engine subsystem, made on first use, that advances every tween once a
// frame after LateUpdate (before the rigs), by the frame's game-time step or, for real-time
// tweens, its unscaled step.
//
// Safe to change from inside its own callbacks: a tween killed or completed there is skipped
// for the rest of the frame; one created there starts on the next frame. A callback, getter or
// setter that throws is logged with its stack trace and ends only its own tween. A tween whose
// target (or linked owner) is destroyed is dropped silently, without callbacks, once the object
// is gone: an object lives to the end of the frame in which Destroy was asked for, and its
// tweens play that frame out. Tweens of inactive objects keep playing. A scene unload kills
// every tween without completing it.
//
// Cost: the per-frame walk touches one compact record per tween and switches on its kind; only
// value tweens call their setter and only tweens with OnUpdate call it. Records live in fixed
// chunks (never moved), freed slots are reused, and nothing is allocated per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

namespace tween_detail {
struct TweenRecord;
struct TweenExtras;
enum class TweenKind : uint8_t;
}  // namespace tween_detail

class TweenService final : public Subsystem {
 public:
  TweenService();
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // The running engine's service, or null if none has been made (handles read as inactive).
  static TweenService* Current();

  void OnLateStep() override;
  void OnSceneUnloading(Scene& scene) override;

  // One frame: game-time tweens advance by deltaTime, real-time ones by unscaledDeltaTime.
  void Update(float deltaTime, float unscaledDeltaTime);

  int activeCount() const { return _aliveCount; }
  // Kills (or completes) every tween whose target is `target`; returns how many.
  int KillTweensOf(const Object* target, bool complete = false);
  void KillAll(bool complete = false);

  // ---- for the tween module (Tweens.cpp, Tween.cpp) ----
  struct Created {
    Tween handle;
    tween_detail::TweenRecord& record;
    tween_detail::TweenExtras& extras;
  };
  Created Create(tween_detail::TweenKind kind, Object* target);
  // The live record behind a handle, or null if it has ended or lost its target.
  tween_detail::TweenRecord* Find(const Tween& handle, tween_detail::TweenExtras** extras = nullptr);
  void Complete(const Tween& handle);
  void Kill(const Tween& handle);

 private:
  struct Chunk;
  static constexpr uint32_t kChunkSize = 256;

  tween_detail::TweenRecord& RecordAt(uint32_t slot);
  tween_detail::TweenExtras& ExtrasAt(uint32_t slot);
  uint32_t AllocateSlot();
  void MarkDead(tween_detail::TweenRecord& r);
  void Advance(tween_detail::TweenRecord& r, tween_detail::TweenExtras& x, float dt);
  void Finish(tween_detail::TweenRecord& r, tween_detail::TweenExtras& x);
  // Finish, with a throwing callback logged; for completions asked from outside the walk.
  void FinishGuarded(tween_detail::TweenRecord& r, tween_detail::TweenExtras& x);
  void Compact();

  std::vector<std::unique_ptr<Chunk>> _chunks;
  std::vector<uint32_t> _active;  // slots in creation order; dead ones until the next Compact
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _scratch;
  uint32_t _nextUnused = 0;  // slots below it exist in _chunks
  int _aliveCount = 0;
  int _busy = 0;  // walks and callbacks in progress: no compaction meanwhile
  bool _compacting = false;
  bool _hasDead = false;
};

}  // namespace engine
