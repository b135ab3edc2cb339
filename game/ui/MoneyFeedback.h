#pragma once
// Answers every change of money on the money counter: the counter punches, and the difference
// ("−100", "+50") floats up from where it was spent or earned. A writer says where just before
// it changes the money:
//
//   MoneyFeedback::From(screenPointOfTheButton);                 // a purchase
//   MoneyFeedback::FromWorld(enemy->transform()->position());    // a kill's bounty
//   MoneySystem::SetPlayerMoney(...);
//
// A place is used by the next change in the same frame only; a change that named none floats
// from under the counter. Changes from one place in quick succession (within kMergeSeconds)
// add up in the amount already rising there instead of stacking new ones. The money's handlers get the new total twice, not a difference, so
// the difference is taken from the total this component saw last.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class RichTextLabel;
}

namespace game {

class MoneyFeedback : public Template::Injected<MoneyFeedback> {
 public:
  // What punches: the counter's panel. Its own object when empty.
  engine::Ref<engine::Transform> punchTarget;
  float punch = 0.18f;
  float punchSeconds = 0.25f;
  static constexpr float kMergeSeconds = 0.3f;
  static constexpr float kMergeDistance = 40.0f;  // pixels

  static void From(engine::Vector2 screenPoint);
  static void FromWorld(engine::Vector3 worldPoint);
  // The screen point at the top edge of a UI element (a button, the sell area), where its
  // amount starts to rise.
  static engine::Vector2 TopOf(engine::Transform* element);
  // No place waiting, as at process start.
  static void ResetProcessState();

  // The last total seen, and the differences floated so far (for tests and the bot).
  int Shown() const { return _last; }
  int Floated() const { return _floated; }
  int LastDelta() const { return _lastDelta; }

 protected:
  void OnSyncStart() override;

 private:
  void OnMoney(int amount, int);
  engine::Vector2 CounterPoint() const;

  engine::Subscription _onCurrencyChanged;
  // The amount rising now from the last place, while later changes from there may join it.
  engine::Ref<engine::ui::RichTextLabel> _rising;
  engine::Vector2 _risingFrom{};
  double _risingSince = -1.0;
  int _risingDelta = 0;
  int _last = 0;
  int _floated = 0;
  int _lastDelta = 0;

  static inline engine::Vector2 _origin{};
  static inline int64_t _originFrame = -1;
};

}  // namespace game
