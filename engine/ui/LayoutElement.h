#pragma once
// Sizes a layout group uses for this child when it controls the child's size. A negative
// value means "not set": preferred then comes from the content (a text, a sprite) or is 0, and
// flexible is 0 (unless the group force-expands its children).

#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

}  // namespace engine::ui
