#pragma once
// A handle to a running tween: a small value (slot and serial number) that can be copied, kept
// in fields and compared. It never dangles: once its tween has completed, been killed or been
// dropped with its target, the handle reads as inactive and every call on it does nothing.
//
// Setup is fluent and belongs right after creation, before the tween's first frame:
//   handle = Tweens::Scale(button, 1.1f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
// Start values are read on the tween's first frame (after its delay), so SetDelay and
// SetRelative take effect only if called before then.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType : uint8_t {
  Restart,  // every loop plays from the start value to the end value
  Yoyo,     // odd loops play back from the end value to the start value
};

class Tween {
 public:
  Tween() = default;

  // Running: created, not yet completed, killed or dropped (also while waiting its delay or
  // paused). Inside its own OnComplete a tween already reads as inactive.
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused

  // Stops the tween where it is; with `complete`, jumps to the end as Complete does.
  void Kill(bool complete = false) const;
  // Jumps to the end value (for a loop, the end of its last loop; an endless loop ends at its
  // end value), calls OnUpdate and OnComplete, and ends the tween.
  void Complete() const;
  void Pause() const;
  void Play() const;

  Tween SetEase(Ease ease) const;
  // Seconds before the first frame of play, counted in the tween's own time (game or real).
  Tween SetDelay(float seconds) const;
  // Number of plays; -1 (or any negative) loops until killed; 0 and 1 both play once.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Real time ignores the time scale (a time scale of 0 does not hold the tween).
  Tween SetUpdate(bool realTime) const;
  // The end value is an offset from the start value (moves, rotations, scales, values).
  Tween SetRelative(bool relative = true) const;
  // The tween is also dropped, silently, when `owner` is destroyed.
  Tween SetLink(Object* owner) const;
  // After the end value has been applied, once.
  Tween OnComplete(std::function<void()> callback) const;
  // After every frame in which the tween applied a value (the final one included).
  Tween OnUpdate(std::function<void()> callback) const;

  friend bool operator==(const Tween& a, const Tween& b) { return a._serial == b._serial && a._slot == b._slot; }

 private:
  friend class TweenService;
  Tween(uint32_t slot, uint64_t serial) : _slot(slot), _serial(serial) {}

  uint32_t _slot = 0;
  uint64_t _serial = 0;  // 0: the empty handle; never reused within a run
};

}  // namespace engine
