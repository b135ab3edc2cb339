#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(CanvasScaler, ReferenceResolutionBlendsWidthAndHeightInLogSpace) {
  CanvasScaler s;
  EXPECT_FLOAT_EQ(s.ScaleFor({540, 960}), 0.5f);
  s.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({1080, 960}), 1.0f);
  s.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({1080, 960}), 0.5f);
  s.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(s.ScaleFor({1080, 960}), std::sqrt(0.5f), 1e-5f);
}

TEST(RectTransform, OverlayCanvasMapsCanvasUnitsToScreenPixels) {
  mftest::UITestScene ui;
  auto* crt = ui.canvas->rectTransform();
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(crt->rect().size(), (Vector2{1080, 1920}));

  // Anchored to the top-right corner, pivot at its own top-right, 40 units in from each edge.
  RectTransform* rt = UIFactory::CreateElement("corner", crt, {}, {200, 100});
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({-40, -40});
  Vector3 c[4];
  rt->GetWorldCorners(c);
  ExpectNear(c[2], {540 - 20, 960 - 20, 0});  // top-right, in pixels
  ExpectNear(c[0], {540 - 20 - 100, 960 - 20 - 50, 0});

  // Stretching with offsets follows the parent's size.
  RectTransform* bar = UIFactory::CreateElement("bar", crt);
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  bar->SetSizeDelta({-100, 80});
  bar->SetAnchoredPosition({0, 10});
  EXPECT_EQ(bar->rect().size(), (Vector2{980, 80}));
  bar->GetWorldCorners(c);
  ExpectNear(c[0], {25, 5, 0});

  Screen::SetSize(1080, 1920);
  ui.world.Step();  // the layout pass takes up the new screen size
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
  bar->GetWorldCorners(c);
  ExpectNear(c[0], {50, 10, 0});
  ExpectNear(c[2], {1030, 90, 0});
}

TEST(RectTransform, DirectMovesBecomeTheAnchoredPositionAndReparentingKeepsIt) {
  mftest::UITestScene ui;
  auto* crt = ui.canvas->rectTransform();
  RectTransform* panel = UIFactory::CreateElement("panel", crt, {100, 0}, {400, 400});
  panel->SetPivot({0, 0});
  RectTransform* child = UIFactory::CreateElement("child", panel, {10, 20}, {50, 50});
  EXPECT_EQ(child->anchoredPosition(), (Vector2{10, 20}));

  // Moving the world position (as a screen-point placement does) shows as a new anchored position.
  Vector3 before = child->position();
  child->SetPosition(before + Vector3{5, 5, 0});  // 5 pixels = 10 canvas units
  Vector2 ap = child->anchoredPosition();
  EXPECT_NEAR(ap.x, 20, 1e-3f);
  EXPECT_NEAR(ap.y, 30, 1e-3f);

  // The parent's rectangle changes: the child keeps its anchored position relative to the centre.
  panel->SetSizeDelta({800, 800});
  ap = child->anchoredPosition();
  EXPECT_NEAR(ap.x, 20, 1e-3f);
  Vector3 centre = panel->TransformPoint({400, 400, 0});
  ExpectNear(child->position(), centre + Vector3{10, 15, 0});

  // Created under a parent, an element sits at its anchored position there, whatever the pivot.
  RectTransform* fresh = UIFactory::CreateElement("fresh", panel);
  EXPECT_EQ(fresh->anchoredPosition(), (Vector2{0, 0}));
  ExpectNear(fresh->position(), centre);

  // Re-parented keeping its world place: it stays put, and its anchored position is the canvas's.
  Vector3 world = child->position();
  child->SetParent(ui.canvas->transform(), true);
  ExpectNear(child->position(), world);
  ap = child->anchoredPosition();
  EXPECT_NEAR(ap.x, (world.x - 270.0f) * 2.0f, 1e-3f);
  EXPECT_NEAR(ap.y, (world.y - 480.0f) * 2.0f, 1e-3f);
}

TEST(RectTransformUtility, ScreenPointToLocalPointThroughEachKindOfCanvas) {
  mftest::UITestScene ui;
  RectTransform* rt = UIFactory::CreateElement("target", ui.canvas->rectTransform(), {100, -200}, {300, 100});
  Vector2 local;
  // Overlay: the element's centre is at pixel (270 + 50, 480 - 100).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {330, 380}, nullptr, local));
  EXPECT_NEAR(local.x, 20, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {320 + 74, 380}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {320 + 76, 380}));

  // A world-space canvas seen by a camera: the local point under a projected corner is that corner.
  GameObject* camGo = ui.world.Create("cam");
  Camera* cam = camGo->AddComponent<Camera>();
  camGo->transform()->SetPosition({0, 2, -10});
  camGo->transform()->SetEulerAngles({10, 0, 0});
  Canvas* world = UIFactory::CreateCanvas(ui.world.scene(), "World", RenderMode::WorldSpace);
  auto* wrt = world->rectTransform();
  wrt->SetSizeDelta({200, 100});
  wrt->SetLocalScale({0.01f, 0.01f, 0.01f});
  wrt->SetPosition({1, 0, 0});
  wrt->SetEulerAngles({0, 30, 0});
  Vector3 corners[4];
  wrt->GetWorldCorners(corners);
  Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(wrt, screen, cam, local));
  EXPECT_NEAR(local.x, 100, 0.05f);
  EXPECT_NEAR(local.y, 50, 0.05f);

  // A camera canvas fills the camera's view: its corners land on the screen's corners.
  Canvas* camCanvas = UIFactory::CreateCanvas(ui.world.scene(), "CamCanvas", RenderMode::ScreenSpaceCamera);
  camCanvas->SetWorldCamera(cam);
  camCanvas->UpdateRect();
  camCanvas->rectTransform()->GetWorldCorners(corners);
  Vector2 bl = RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
  Vector2 tr = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
  EXPECT_NEAR(bl.x, 0, 0.05f);
  EXPECT_NEAR(bl.y, 0, 0.05f);
  EXPECT_NEAR(tr.x, 540, 0.05f);
  EXPECT_NEAR(tr.y, 960, 0.05f);
}
