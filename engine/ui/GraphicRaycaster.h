#pragma once
// Lets the pointer reach a canvas: the event system raycasts only canvases that carry an
// enabled GraphicRaycaster (world-space bars and labels without one never catch a tap).

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

struct PointerEventData;

class GraphicRaycaster : public Component {
 public:
  // Appends the graphics of this canvas under the event's position, top-most first.
  void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
