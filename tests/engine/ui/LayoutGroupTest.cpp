/*
 * Checks where layout groups place and size their children, and that an immediate label is drawn
 * for a single frame. Each layout test builds a group under a test canvas, runs a layout pass and
 * compares the children's rectangles, which InGroup turns into top-left based coordinates. The
 * pass is started in several ways: Rebuild on the group, LayoutRebuilder, a canvas update or a
 * whole world step. Settings are plain fields, so a change shows only after the next pass.
 */
#include <gtest/gtest.h>

#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The child's rectangle in the group's local units: x from the group's left edge, y from its top.
Rect InGroup(RectTransform* group, RectTransform* child) {
  // Corner 0 is the bottom left and corner 2 the top right. Local y points up, so the distance
  // from the top is yMax minus the child's top: in a group spanning -300..300 by -100..100,
  // corners (-280, 45) and (-180, 95) give {20, 5, 100, 50}.
  Vector3 c[4];
  child->GetWorldCorners(c);
  Vector3 bl = group->InverseTransformPoint(c[0]), tr = group->InverseTransformPoint(c[2]);
  Rect g = group->rect();
  return {bl.x - g.xMin(), g.yMax() - tr.y, tr.x - bl.x, tr.y - bl.y};
}

void ExpectRect(Rect a, Rect b) {
  EXPECT_NEAR(a.x, b.x, 1e-2f);
  EXPECT_NEAR(a.y, b.y, 1e-2f);
  EXPECT_NEAR(a.width, b.width, 1e-2f);
  EXPECT_NEAR(a.height, b.height, 1e-2f);
}

// Member order matters: the group needs the canvas root and the children need the group. Creating
// a before b also makes a the first in the row.
struct Row {
  mftest::UITestScene ui;
  RectTransform* group = UIFactory::CreateElement("row", ui.root(), {}, {600, 200});
  RectTransform* a = UIFactory::CreateElement("a", group, {}, {100, 50});
  RectTransform* b = UIFactory::CreateElement("b", group, {}, {150, 80});
};

}  // namespace

TEST(LayoutGroup, HorizontalStacksChildrenWithSpacingPaddingAndAlignment) {
  Row r;
  auto* h = r.group->gameObject()->AddComponentWith<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
    g.spacing = 10;
    g.padding = {20, 0, 5, 0};
  });
  LayoutRebuilder::ForceRebuildLayoutImmediate(r.group);
  ExpectRect(InGroup(r.group, r.a), {20, 5, 100, 50});
  ExpectRect(InGroup(r.group, r.b), {130, 5, 150, 80});

  // The content ends at the right edge: b starts at 600 - 150 = 450 and a at 450 - 10 - 100 = 340.
  // Vertically each child is centred in the 195 units below the top padding, so b sits at 5 + (195
  // - 80) / 2 = 62.5.
  h->childAlignment = TextAnchor::MiddleRight;
  h->Rebuild();
  ExpectRect(InGroup(r.group, r.b), {450, 62.5f, 150, 80});
  ExpectRect(InGroup(r.group, r.a), {340, 77.5f, 100, 50});

  // Inactive children take no place; the UI step lays out every frame.
  r.a->gameObject()->SetActive(false);
  r.ui.world.Step();
  ExpectRect(InGroup(r.group, r.b), {450, 62.5f, 150, 80});
  // Right alignment gives b the same place with or without a. Aligned left, b would stay at 130 if
  // a still took up room.
  h->childAlignment = TextAnchor::UpperLeft;
  r.ui.world.Step();
  ExpectRect(InGroup(r.group, r.b), {20, 5, 150, 80});
}

TEST(LayoutGroup, ControlledSizesShareTheSpaceByFlexibility) {
  Row r;
  auto* h = r.group->gameObject()->AddComponentWith<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
    g.childControlWidth = g.childControlHeight = true;
    g.childForceExpandHeight = true;
    g.spacing = 20;
  });
  auto* le = r.a->gameObject()->AddComponent<LayoutElement>();
  le->preferredWidth = 100;
  le->flexibleWidth = 1;
  auto* lb = r.b->gameObject()->AddComponent<LayoutElement>();
  lb->preferredWidth = 80;
  lb->flexibleWidth = 3;
  h->Rebuild();
  // 600 - 20 spacing - 180 preferred = 400 spare: a gets 100 of it, b 300.
  ExpectRect(InGroup(r.group, r.a), {0, 0, 200, 200});
  ExpectRect(InGroup(r.group, r.b), {220, 0, 380, 200});

  // Without a preferred width of its own, a text child asks for the width of its text.
  lb->preferredWidth = -1;
  // -1 stands for "not set", which lets the label's own preferred width count.
  lb->flexibleWidth = -1;
  auto* text = r.b->gameObject()->AddComponentWith<RichTextLabel>([](RichTextLabel& t) {
    t.SetText("wide words");
    t.SetFontSize(40);
  });
  // With no forced expansion and no flexible weight the spare width stays unused, so b is exactly
  // as wide as its text.
  h->childForceExpandWidth = false;
  le->flexibleWidth = 0;
  h->Rebuild();
  EXPECT_NEAR(InGroup(r.group, r.b).width, text->preferredWidth(), 1e-2f);
  EXPECT_GT(text->preferredWidth(), 100);

  lb->ignoreLayout = true;
  h->childForceExpandWidth = false;
  // With b out of the layout and a's flexible width unset, a falls back to its preferred 100,
  // while the forced height still fills the 200.
  le->flexibleWidth = -1;
  h->Rebuild();
  ExpectRect(InGroup(r.group, r.a), {0, 0, 100, 200});
}

TEST(LayoutGroup, VerticalRunsTopDownAndNewChildrenArePlacedByTheNextLayoutPass) {
  mftest::UITestScene ui;
  RectTransform* column = UIFactory::CreateElement("column", ui.root(), {}, {300, 900});
  column->gameObject()->AddComponentWith<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
    g.spacing = 10;
    g.childAlignment = TextAnchor::UpperCenter;
  });
  RectTransform* first = UIFactory::CreateElement("first", column, {}, {100, 100});
  ui.world.Step();
  // Added after the step, so only the forced canvas update below can place it: centred at (300 -
  // 200) / 2 = 50, and 100 + 10 = 110 down.
  RectTransform* second = UIFactory::CreateElement("second", column, {}, {200, 50});
  Canvas::ForceUpdateCanvases();
  ExpectRect(InGroup(column, first), {100, 0, 100, 100});
  ExpectRect(InGroup(column, second), {50, 110, 200, 50});
}

TEST(ImmediateGUI, LabelsDrawForOneFrameFromTheTopLeft) {
  mftest::TestWorld world;
  ImmediateGUI::Label({0, 0, 540, 19}, "16.7 ms (60 fps)", 19, TextAnchor::UpperLeft, {0, 0, 0.5f, 1});
  std::vector<DrawList2D> lists;
  world.engine().Get<UISystem>().BuildDrawLists(lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].sortingOrder, ImmediateGUI::kSortingOrder);
  // The label's rectangle counts y from the top but the vertices count it from the bottom of the
  // 960 pixel screen, so the text's top edge must lie just below 960.
  float top = 0, left = 1e9f;
  for (const Vertex2D& v : lists[0].vertices) {
    top = std::max(top, v.position.y);
    left = std::min(left, v.position.x);
  }
  EXPECT_GT(top, 945);
  EXPECT_LE(top, 960);
  EXPECT_LT(left, 5);
  world.Step();
  EXPECT_EQ(ImmediateGUI::pendingLabels(), 0u);
}
