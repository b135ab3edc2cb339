/*
 * Finds the rectangle to move and swaps its laid-out position for the hidden one.
 */
#include "game/screens/OrderedEnabled.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::ui::RectTransform* OrderedEnabled::rectTransform() const {
  if (engine::ui::RectTransform* r = _rectTransform.get()) return r;
  return gameObject()->GetComponent<engine::ui::RectTransform>();
}

void OrderedEnabled::SetRectTransform(engine::ui::RectTransform* rect) { _rectTransform.Reset(rect); }

// Meant to run once per layout, as a second call would record the hidden place as the shown one.
void OrderedEnabled::SetUp() {
  engine::ui::RectTransform* rect = rectTransform();
  if (!rect) return;
  const engine::Vector2 p = rect->anchoredPosition();
  defaultPosition = p;
  rect->SetAnchoredPosition({p.x * static_cast<float>(X), p.y * static_cast<float>(Y)});
}

}  // namespace game
