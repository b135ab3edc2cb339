#pragma once
// A place where one enemy takes cover. Busy while an enemy holds it or walks to it.
//
// OnBecameFree is the announcement that a waypoint became free or should be refilled (the
// enemy to leave out of the refill, or none). The level's enemy spawner binds it, tied to its
// own life: once that spawner is gone an announcement reaches nobody.

#include <functional>

#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace game {

class Enemy;

class WayPoint : public Template::Injected<WayPoint> {
 public:
  using FreeHandler = std::function<void(WayPoint*, Enemy*)>;

  // Level data may preset it.
  bool isBuisy = false;
  // Rank in the spawner's list; set by the spawner.
  int index = 0;

  bool IsBuisy() const { return isBuisy; }
  void SetIsBuisy(bool value) { isBuisy = value; }

  // Binds the announcement to `handler`, for as long as `owner` lives (replacing any binding).
  static void BindOnBecameFree(engine::Object* owner, FreeHandler handler);
  // Announces `point` (none asks for any free waypoint), leaving `except` out.
  static void RaiseOnBecameFree(WayPoint* point, Enemy* except);
  static bool HasOnBecameFree();
  static void ResetProcessState();

 private:
  static inline engine::Ref<engine::Object> _freeOwner;
  static inline FreeHandler _onBecameFree;
};

}  // namespace game
