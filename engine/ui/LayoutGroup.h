#pragma once
// Places the active children of its RectTransform in a row (HorizontalLayoutGroup) or a
// column (VerticalLayoutGroup), in sibling order, every frame in the UI's layout pass or at
// once through Rebuild / LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// Along the row: each child takes its size (or, with childControl, its preferred size: a
// LayoutElement's, else its text's laid-out size or its sprite's pixels, else 0), `spacing`
// apart, inside `padding`. Space left over goes to flexible
// children (childForceExpand makes every child flexible); with none, the row is placed by
// `childAlignment`. Across the row each child is aligned by `childAlignment`, or stretched to
// the full height with childControl and childForceExpand. Placed children are anchored to the
// group's top-left corner.

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  // Lays the children out now.
  void Rebuild();

 protected:
  explicit LayoutGroup(bool vertical) : _vertical(vertical) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _vertical;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

class LayoutRebuilder {
 public:
  // Rebuilds every layout group on the rectangle and below it, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine::ui
