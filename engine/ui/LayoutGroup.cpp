/*
 * Lays out child rectangles in a row or column by one algorithm working on two-element arrays,
 * where index 0 is x and 1 is y. Rebuild gathers the children that take part with their sizes,
 * shares out the space along the main axis, aligns or stretches across it, and only then writes
 * the results to the children. LayoutRebuilder runs this down a whole subtree. Enabling or
 * disabling a group only reports a hierarchy change to the UI system.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Sizes of one child, captured before any child is moved; each array is indexed by axis, 0 for
// width and 1 for height.
struct Child {
  RectTransform* rt;
  float preferred[2];
  float flexible[2];
  float current[2];
};

}  // namespace

void LayoutGroup::OnEnable() { UISystem::MarkHierarchyChanged(); }
void LayoutGroup::OnDisable() { UISystem::MarkHierarchyChanged(); }

void LayoutGroup::Rebuild() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  std::vector<Child> kids;
  for (Transform* t : self->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || !rt->gameObject()->activeSelf()) continue;
    LayoutElement* le = rt->gameObject()->GetComponent<LayoutElement>();
    if (le && le->isActiveAndEnabled() && le->ignoreLayout) continue;
    Child c{rt, {0, 0}, {0, 0}, {rt->size().x, rt->size().y}};
    // Preferred sizes from the content: a text's laid-out size, a sprite's pixels.
    if (auto* text = rt->gameObject()->GetComponent<TextGraphic>()) {
      c.preferred[0] = text->preferredWidth();
      c.preferred[1] = text->preferredHeight();
    } else if (auto* img = rt->gameObject()->GetComponent<Image>(); img && img->sprite()) {
      c.preferred[0] = img->sprite().size.x;
      c.preferred[1] = img->sprite().size.y;
    }
    // A LayoutElement overrides the content's size one axis at a time; a negative preferred value
    // leaves the content's size in place, and a negative flexible value becomes 0.
    if (le && le->isActiveAndEnabled()) {
      if (le->preferredWidth >= 0.0f) c.preferred[0] = le->preferredWidth;
      if (le->preferredHeight >= 0.0f) c.preferred[1] = le->preferredHeight;
      c.flexible[0] = std::max(le->flexibleWidth, 0.0f);
      c.flexible[1] = std::max(le->flexibleHeight, 0.0f);
    }
    kids.push_back(c);
  }
  // Besides saving work, this keeps kids.size() - 1 below from wrapping around on an unsigned
  // zero.
  if (kids.empty()) return;

  Rect r = self->rect();
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const float avail[2] = {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const float start[2] = {padding.left, padding.top};  // x from the left edge, y down from the top
  const float align[2] = {HorizontalFraction(childAlignment), VerticalFractionFromTop(childAlignment)};
  const int main = _vertical ? 1 : 0, cross = 1 - main;

  auto base = [&](const Child& c, int axis) { return control[axis] ? c.preferred[axis] : c.current[axis]; };
  // Force-expand raises a child's weight to at least 1, so a child with flexible 3 still gets
  // three times the share of one with none.
  auto flex = [&](const Child& c, int axis) { return expand[axis] ? std::max(c.flexible[axis], 1.0f) : c.flexible[axis]; };

  float total = spacing * static_cast<float>(kids.size() - 1), sumFlex = 0.0f;
  for (const Child& c : kids) {
    total += base(c, main);
    sumFlex += flex(c, main);
  }
  float extra = avail[main] - total;
  float pos = start[main];
  // Without flexible children the whole row shifts by the alignment fraction. If the children
  // overflow, extra is negative: at -40 and a fraction of 0.5 the row starts 20 before the padding
  // edge, overflowing equally on both sides.
  if (!(extra > 0.0f && sumFlex > 0.0f)) pos += extra * align[main];

  std::vector<float> place[2], size[2];
  for (int a = 0; a < 2; ++a) {
    place[a].resize(kids.size());
    size[a].resize(kids.size());
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    const Child& c = kids[i];
    float slot = base(c, main);
    // Children of 50 and 100 with spacing 10 in 300 leave 140; at equal weights each gains 70,
    // giving slots of 120 and 170, which fill 300 with the spacing.
    if (extra > 0.0f && sumFlex > 0.0f) slot += extra * flex(c, main) / sumFlex;
    float s = control[main] ? slot : c.current[main];
    size[main][i] = s;
    // A child whose size is not controlled keeps it and is aligned inside its wider slot.
    place[main][i] = pos + (slot - s) * align[main];
    pos += slot + spacing;

    float cs = c.current[cross];
    // Across the row there is no sharing: a flexible child takes the full available size, whatever
    // its weight.
    if (control[cross]) cs = (expand[cross] || c.flexible[cross] > 0.0f) ? avail[cross] : c.preferred[cross];
    size[cross][i] = cs;
    place[cross][i] = start[cross] + (avail[cross] - cs) * align[cross];
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    // Both insets are measured from the top-left corner, so place[1] grows downwards.
    kids[i].rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, place[0][i], size[0][i]);
    kids[i].rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, place[1][i], size[1][i]);
  }
}

// Groups on the rectangle run before the descent because they may resize the children whose own
// groups divide that size. A disabled group is skipped, but its children are still visited.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  for (LayoutGroup* g : rect->gameObject()->GetComponents<LayoutGroup>())
    if (g->isActiveAndEnabled()) g->Rebuild();
  // A copy, so that a change to the child list during the recursion cannot disturb this loop.
  std::vector<Transform*> kids = rect->children();
  for (Transform* t : kids)
    if (auto* rt = dynamic_cast<RectTransform*>(t)) ForceRebuildLayoutImmediate(rt);
}

}  // namespace engine::ui
