#include "game/ui/MoneyFeedback.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "game/ui/FloatingAmount.h"

namespace game {

using Template::MoneySystem;

void MoneyFeedback::From(engine::Vector2 screenPoint) {
  _origin = screenPoint;
  _originFrame = engine::Time::frameCount();
}

void MoneyFeedback::FromWorld(engine::Vector3 worldPoint) { From(FloatingAmount::ScreenOf(worldPoint)); }

engine::Vector2 MoneyFeedback::TopOf(engine::Transform* element) {
  engine::Vector2 p = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, element->position());
  if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(element))
    p.y += rect->rect().height * 0.5f * element->lossyScale().y;
  return p;
}

void MoneyFeedback::ResetProcessState() {
  _origin = {};
  _originFrame = -1;
}

void MoneyFeedback::OnSyncStart() {
  // After the counter's own start, which sets the level's starting amount: that is where the
  // level begins, not a change to show.
  _last = std::max(0, MoneySystem::PlayerMoney());
  _onCurrencyChanged = MoneySystem::OnCurrencyChanged.Subscribe(this, &MoneyFeedback::OnMoney);
}

engine::Vector2 MoneyFeedback::CounterPoint() const {
  engine::Transform* t = punchTarget ? punchTarget.get() : transform();
  engine::Vector2 p = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
  // Just under the counter, so the amount rises over it.
  return {p.x, p.y - 70.0f * t->lossyScale().y};
}

void MoneyFeedback::OnMoney(int amount, int) {
  // The total is stored clamped at 0, so a charge past 0 took only what there was.
  const int now = std::max(0, amount);
  const int delta = static_cast<int>(std::clamp<int64_t>(int64_t{now} - _last, INT32_MIN, INT32_MAX));
  _last = now;
  if (delta == 0) return;
  _lastDelta = delta;
  engine::Transform* target = punchTarget ? punchTarget.get() : transform();
  // A punch starts from the scale it finds: end an earlier one first, or quick changes would
  // leave the counter swollen.
  engine::Tweens::Kill(target, true);
  engine::Tweens::PunchScale(target, engine::Vector3::one() * punch, punchSeconds, 8, 0.8f);
  const bool placed = _originFrame == engine::Time::frameCount();
  const engine::Vector2 from = placed ? _origin : CounterPoint();
  _originFrame = -1;
  const double at = engine::Time::unscaledTime();
  engine::ui::RichTextLabel* rising = _rising.get();
  if (rising && at - _risingSince < kMergeSeconds && (from - _risingFrom).magnitude() < kMergeDistance) {
    const int64_t sum = int64_t{_risingDelta} + delta;
    _risingDelta = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    FloatingAmount::SetAmount(rising, _risingDelta);
    return;
  }
  _rising.Reset(FloatingAmount::ShowAmount(delta, from));
  _risingFrom = from;
  _risingSince = at;
  _risingDelta = delta;
  ++_floated;
}

}  // namespace game
