#pragma once
// Whether the pointer is over the UI. The raycast fills one list that every call reuses, so a
// frame's checks allocate nothing once it has grown; a caller that keeps the list sees it
// change on the next call.

#include <vector>

#include "engine/ui/RaycastResult.h"

namespace game {

class UiHelper {
 public:
  // Every UI element under the current pointer position, top-most first: the shared list.
  static const std::vector<engine::ui::RaycastResult>& RaycastMouse();
  // Whether any of them is a valid hit: the pointer is over a UI element.
  static bool IsOnUi();
  // Empties the shared list and gives its memory back (tests, between cases).
  static void ResetProcessState();

 private:
  static std::vector<engine::ui::RaycastResult>& Results();
};

}  // namespace game
