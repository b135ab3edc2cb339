/*
 * Keeps a hand image on the pointer by turning the screen position into a point on the canvas's
 * plane and that point into world space. Without a canvas the update stops early, so handDown
 * keeps its state as well.
 */
#include "game/board/HandFollower.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace game {

void HandFollower::OnSyncStart() { transform()->SetAsLastSibling(); }

void HandFollower::Update() {
  engine::ui::Canvas* canvas = _canvas.get();
  if (!canvas) return;
  engine::Vector2 local;
  const engine::Vector2 screen = engine::Input::pointerPosition();
  // When the conversion gives no point the hand stays where it was, while handDown below still
  // follows the button.
  if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), screen,
                                                                          canvas->EventCamera(), local))
    transform()->SetPosition(canvas->transform()->TransformPoint({local.x, local.y, 0.0f}));
  if (engine::ui::RectTransform* down = handDown.get()) down->gameObject()->SetActive(!engine::Input::GetMouseButton(0));
}

}  // namespace game
