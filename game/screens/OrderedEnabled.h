#pragma once
// One element of the in-game overlay that slides into place when the overlay enters and back
// out when it leaves. SetUp records where the element is laid out (its shown place) and moves it
// to its hidden place: each coordinate times its factor, so X = 1, Y = -1 hides an element
// anchored 120 units above its anchor 120 units below it, and a factor 0 puts that coordinate
// on the anchor.

#include "engine/core/Math.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class OrderedEnabled : public Template::Injected<OrderedEnabled> {
 public:
  // Scene data: factors of the hidden place, and the element's timing in the overlay's run.
  int X = 0;
  int Y = 0;
  float delay = 0.1f;     // after this element's move starts, before the next one's
  float duration = 0.2f;  // of this element's move

  // The element that moves: the rectangle on this object unless scene data gives another.
  engine::ui::RectTransform* rectTransform() const;
  void SetRectTransform(engine::ui::RectTransform* rect);

  engine::Vector2 defaultPosition;
  engine::Vector2 ReversDefaultPosition() const {
    return {defaultPosition.x * static_cast<float>(X), defaultPosition.y * static_cast<float>(Y)};
  }

  void SetUp();

 private:
  engine::Ref<engine::ui::RectTransform> _rectTransform;
};

}  // namespace game
