/*
 * Draws small UI scenes in memory and checks what comes out at several depths: rasterized pixels,
 * the sprite texture, the raw draw lists and the frames handed to a backend. Pixel tests build a
 * scene, then call Render, which asks the current engine's UISystem for its draw lists and paints
 * them in order, so a test world must be alive first. A render is a snapshot: a later change to
 * the scene shows in a new one, and pointer input needs a Step in between. Screen points count
 * from the bottom left, and the 1080x1920 canvas maps to 540x960 pixels, so canvas units halve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/SoftRaster.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// No test image has this colour, so a pixel that matches it was left undrawn. Its blue of 0.4 also
// keeps it out of the dark-pixel count, which needs all channels under 0.3.
const Color kBackground{0.2f, 0.3f, 0.4f, 1.0f};

// The test's own icons: a red disc at 0 and a ring at 1, as a program would register its own.
void RegisterTestIcons() {
  // More than one test calls this. Repeating it is fine because a name registered again at its own
  // index is accepted and redrawn.
  Sprites::Register(0, "test_disc", [](IconPainter& p) { p.Fill(IconPainter::Circle({64, 64}, 50), Color::red()); });
  Sprites::Register(1, "test_ring", [](IconPainter& p) {
    p.Outlined(IconPainter::Ring({64, 64}, 40, 10), {0.9f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}, 3);
  });
}

mftest::SoftRaster Render() {
  // The size must equal the test screen, since overlay vertices arrive in screen pixels.
  mftest::SoftRaster raster(540, 960, kBackground);
  std::vector<DrawList2D> lists;
  Engine::Current().Get<UISystem>().BuildDrawLists(lists);
  // Painted in list order, so a later list covers an earlier one.
  for (const auto& l : lists) raster.Draw(l);
  // MF_UI_PNG=/some/file.png writes what the test drew, to look at.
  if (const char* path = std::getenv("MF_UI_PNG")) raster.WritePng(path);
  return raster;
}

// Alpha is not compared. The default tolerance is about 5 steps of an 8-bit channel (0.02 * 255).
bool Near(Color a, Color b, float eps = 0.02f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps;
}

}  // namespace

TEST(UIDrawing, ImagesFillsGroupsAndOrderOnScreen) {
  mftest::UITestScene ui;
  ui.ImageAtPixels("red", {20, 20, 100, 100})->SetColor(Color::red());
  ui.ImageAtPixels("blue", {70, 70, 100, 100})->SetColor(Color::blue());  // later: over the red

  // The bar spans x 200 to 400. A quarter filled from the right covers 350 to 400, so x 390 is
  // green and x 300 still shows the background.
  auto* bar = ui.ImageAtPixels("bar", {200, 20, 200, 40});
  bar->SetColor(Color::green());
  bar->SetType(ui::Image::Type::Filled);
  bar->SetFillMethod(ui::Image::FillMethod::Horizontal);
  bar->SetFillOrigin(ui::Image::Right);
  bar->SetFillAmount(0.25f);

  // The pie's box is 200..300 by 100..200 with its centre at (250, 150), so the samples at 220 or
  // 280 across and 120 or 180 up each fall in a different quarter.
  auto* pie = ui.ImageAtPixels("pie", {200, 100, 100, 100});
  pie->SetColor(Color::yellow());
  pie->SetType(ui::Image::Type::Filled);
  pie->SetFillMethod(ui::Image::FillMethod::Radial360);
  pie->SetFillOrigin(ui::Image::Origin360Bottom);
  pie->SetFillAmount(0.25f);  // clockwise from the bottom: the lower-left quarter

  // Covers the whole canvas, so the ghost lies inside it and its absence at (450, 450) comes from
  // the group's alpha and not from its place.
  RectTransform* hidden = UIFactory::CreateElement("hidden", ui.root(), {}, {1080, 1920});
  hidden->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
  ui.ImageAtPixels("ghost", {400, 400, 100, 100}, hidden)->SetColor(Color::black());

  mftest::SoftRaster r = Render();
  EXPECT_TRUE(Near(r.At(30, 30), Color::red()));
  EXPECT_TRUE(Near(r.At(100, 100), Color::blue()));
  EXPECT_TRUE(Near(r.At(390, 40), Color::green()));
  EXPECT_TRUE(Near(r.At(300, 40), kBackground)) << "the fill runs from the right edge";
  EXPECT_TRUE(Near(r.At(220, 120), Color::yellow()));
  EXPECT_TRUE(Near(r.At(280, 180), kBackground));
  EXPECT_TRUE(Near(r.At(280, 120), kBackground));
  EXPECT_TRUE(Near(r.At(450, 450), kBackground)) << "a group at alpha 0 draws nothing";

  pie->SetFillClockwise(false);  // counter-clockwise: the lower-right quarter
  mftest::SoftRaster r2 = Render();
  EXPECT_TRUE(Near(r2.At(280, 120), Color::yellow()));
  EXPECT_TRUE(Near(r2.At(220, 120), kBackground));
}

TEST(UIDrawing, LabelsShowTextAndInlineSpritesAndButtonsDarkenWhilePressed) {
  mftest::UITestScene ui;
  ui.ImageAtPixels("panel", {20, 600, 500, 300})->SetColor(Color::white());
  // Centred at pixel (270, 730) and 450x200 pixels in size, so the label lies wholly inside the
  // white panel that is scanned below.
  RichTextLabel* info = UIFactory::CreateLabel("info", ui.root(), {0, 500}, {900, 400},
                                               "<sprite=0> 30\n<sprite=1> 100 ", 120, TextAnchor::MiddleLeft);
  info->SetColor(Color::black());
  Button* button = UIFactory::CreateButton("play", ui.root(), {0, -400}, {600, 200}, "PLAY", {0.2f, 0.7f, 0.3f, 1});
  button->GetComponentInChildren<RichTextLabel>()->SetColor(Color::white());
  button->GetComponentInChildren<RichTextLabel>()->SetShadowColor({0, 0, 0, 0.6f});

  // The label naming sprites 0 and 1 already exists here. The coloured count below expects them to
  // show all the same, as nothing is drawn before Render.
  RegisterTestIcons();
  // A strip of every cell of the sprite set along the bottom.
  for (int i = 0; i < Sprites::kCapacity; ++i)
    UIFactory::CreateImage("icon" + std::to_string(i), ui.root(), {-486.0f + 75.0f * static_cast<float>(i), -880},
                           {70, 70}, Color::white(), Sprites::Get(i));

  mftest::SoftRaster r = Render();
  // Dark text pixels on the white panel, and the coloured icons beside them.
  int dark = 0, coloured = 0;
  // The same rectangle as the panel, 20..520 by 600..900, so the button and the icon strip further
  // down add nothing to the counts.
  for (int y = 600; y < 900; ++y)
    for (int x = 20; x < 520; ++x) {
      Color c = r.At(x, y);
      // The ring's outline at 0.1 grey counts as dark too, while its red body and the disc fail on
      // r. White panel pixels fail both tests.
      if (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f) ++dark;
      if (c.r > 0.6f && c.g < 0.35f) ++coloured;  // the red disc and ring
    }
  EXPECT_GT(dark, 500);
  EXPECT_GT(coloured, 200);

  // The button covers pixels 120..420 by 230..330, so this point is on it, 100 pixels left of its
  // centre.
  Color before = r.At(170, 300);
  ui.world.PointerDown({170, 300});
  // The press takes effect during a step; rendering before it would show the button unpressed.
  ui.world.Step();
  Color pressed = Render().At(170, 300);
  // With the button's green at 0.7, the pressed value has to fall below 0.65.
  EXPECT_LT(pressed.g, before.g - 0.05f);
  ui.world.PointerUp({170, 300});
  ui.world.Step();
  EXPECT_TRUE(Near(Render().At(170, 300), before));
}

TEST(SpriteSet, IconsAreDrawnIntoTheirCellsAndFoundByNameAndIndex) {
  mftest::TestWorld world;
  RegisterTestIcons();
  // Must hold before the lambda below runs, as it dereferences the texture without a check.
  ASSERT_NE(TextureStore::Get(Sprites::texture()), nullptr);
  // Read afresh each time: a registration's pixels are painted at the next read of the texture.
  auto coverage = [&](const Sprite& s) {
    const engine::Bitmap* tex = TextureStore::Get(Sprites::texture());
    int covered = 0, total = 0;
    // UVs are fractions of the whole texture, so scaling by its size gives the cell's pixel range,
    // with the upper bound left out.
    for (int y = static_cast<int>(s.uvMin.y * tex->height); y < static_cast<int>(s.uvMax.y * tex->height); ++y)
      for (int x = static_cast<int>(s.uvMin.x * tex->width); x < static_cast<int>(s.uvMax.x * tex->width); ++x) {
        ++total;
        // Four bytes a pixel, with alpha at offset 3. A pixel counts as covered when it is more
        // than about half opaque, and the comparison adds 0 or 1.
        covered += tex->rgba[(static_cast<size_t>(y) * static_cast<size_t>(tex->width) + static_cast<size_t>(x)) * 4 + 3] > 128;
      }
    return static_cast<float>(covered) / static_cast<float>(total);
  };
  // The first two were registered by the test; the other two are the engine's own and are there
  // without registration.
  for (int i : {0, 1, Sprites::kCircle, Sprites::kRounded}) {
    const Sprite& s = Sprites::Get(i);
    // A sprite converts to false when its cell holds nothing.
    ASSERT_TRUE(s) << i;
    EXPECT_GT(coverage(s), 0.1f) << s.name;
    EXPECT_EQ(Sprites::IndexOf(s.name), i);
  }
  EXPECT_EQ(Sprites::Get("rounded"), Sprites::Get(Sprites::kRounded));
  EXPECT_EQ(Sprites::Get(Sprites::kRounded).border.x, 40.0f);
  EXPECT_EQ(Sprites::Get("test_disc"), Sprites::Get(0));

  // A sprite taken before a later registration stays right: cells never move.
  const Sprite before = Sprites::Get(0);
  // Index 5 is taken while 2 to 4 are still empty: cells need not be filled in order.
  EXPECT_TRUE(Sprites::Register(5, "test_square", [](IconPainter& p) { p.Fill(IconPainter::Box({64, 64}, {40, 40}), Color::blue()); }));
  EXPECT_EQ(Sprites::Get(0), before);
  // The box takes half-sizes. In a cell 128 across, centred on 64, it covers 80 * 80 of 16384
  // pixels, about 0.39.
  EXPECT_GT(coverage(Sprites::Get(5)), 0.3f);
  // The same name at its own index draws it anew.
  EXPECT_TRUE(Sprites::Register(5, "test_square", [](IconPainter& p) { p.Fill(IconPainter::Box({64, 64}, {20, 20}), Color::blue()); }));
  // Now 40 * 40 of 16384, about 0.10. Had the old square not been cleared first, the coverage
  // would still be near 0.39.
  EXPECT_LT(coverage(Sprites::Get(5)), 0.2f);

  // Refused, with an error each, and nothing drawn: a taken name elsewhere, a taken cell, the
  // engine's cells, out of range, no name.
  const auto noop = [](IconPainter&) {};
  EXPECT_FALSE(Sprites::Register(6, "test_disc", noop));
  EXPECT_FALSE(Sprites::Register(0, "other", noop));
  EXPECT_FALSE(Sprites::Register(Sprites::kCircle, "mine", noop));
  EXPECT_FALSE(Sprites::Register(-1, "mine", noop));
  EXPECT_FALSE(Sprites::Register(7, "", noop));
  // One for each refusal above, which also shows that the accepted registrations, repeats
  // included, logged none.
  EXPECT_EQ(world.log().Count(LogLevel::Error, "refused"), 5);
  // Cell 6 stays empty after its refused registration, and an index out of range gives an empty
  // sprite too.
  EXPECT_FALSE(Sprites::Get(6));
  EXPECT_FALSE(Sprites::Get(99));
  EXPECT_FALSE(Sprites::Get("no_such_icon"));
  EXPECT_EQ(world.log().Count(LogLevel::Error, "no_such_icon"), 1);
}

TEST(UIDrawing, CameraCanvasesProjectToTheScreenAndWorldCanvasesDrawInTheScene) {
  mftest::TestWorld world;
  GameObject* camGo = world.Create("cam");
  Camera* cam = camGo->AddComponent<Camera>();
  // Moved and turned off every axis, so the canvas fills the screen below only if the full camera
  // transform is applied.
  camGo->transform()->SetPosition({3, 4, -5});
  camGo->transform()->SetEulerAngles({20, -15, 0});

  // The sorting order of 3 is deliberately positive: the list made from this canvas must still
  // sort below zero.
  Canvas* screen = UIFactory::CreateCanvas(world.scene(), "Screen", RenderMode::ScreenSpaceCamera, 3);
  screen->SetWorldCamera(cam);
  RectTransform* full = UIFactory::CreateImage("full", screen->transform(), {}, {100, 100})->rectTransform();
  // Replaces the 100x100 size with the canvas's own, so the image's outer vertices mark the
  // canvas's corners.
  full->Stretch();

  Canvas* inWorld = UIFactory::CreateCanvas(world.scene(), "World", RenderMode::WorldSpace);
  inWorld->rectTransform()->SetSizeDelta({200, 100});
  // At 0.01 the 200x100 canvas is 2 by 1 in the world, and the plate's centre at 50 units lands
  // 0.5 right of the canvas position, at (0.5, 1, 2).
  inWorld->rectTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  inWorld->transform()->SetPosition({0, 1, 2});
  UIFactory::CreateImage("plate", inWorld->transform(), {50, 0}, {100, 100});

  std::vector<DrawList2D> lists;
  world.engine().Get<UISystem>().BuildDrawLists(lists);
  ASSERT_EQ(lists.size(), 2u);
  // First in the lists although it was created second.
  const DrawList2D& w = lists[0];  // world canvases come first
  EXPECT_TRUE(w.worldSpace);
  Vector3 plateCentre = w.localToWorld.MultiplyPoint3x4({50, 0, 0});
  EXPECT_NEAR(Vector3::Distance(plateCentre, {0.5f, 1, 2}), 0.0f, 1e-4f);
  // World lists keep vertices in canvas units and leave placement to localToWorld. The first
  // vertex is the plate's lower-left corner.
  EXPECT_NEAR(w.vertices[0].position.x, 0, 1e-3f);  // canvas units: 50 - 50
  EXPECT_NEAR(w.vertices[0].position.y, -50, 1e-3f);

  const DrawList2D& s = lists[1];
  EXPECT_FALSE(s.worldSpace);
  EXPECT_LT(s.sortingOrder, 0) << "below every overlay";
  // The bounds do not depend on vertex order. With no vertices they keep these start values and
  // the checks below fail.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Vertex2D& v : s.vertices) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  EXPECT_NEAR(minX, 0, 0.05f);
  EXPECT_NEAR(maxX, 540, 0.05f);
  EXPECT_NEAR(minY, 0, 0.05f);
  EXPECT_NEAR(maxY, 960, 0.05f);

  // The camera canvas takes the pointer through its camera like an overlay would.
  EXPECT_EQ(EventSystem::Current()->RaycastAll({10, 950}).size(), 1u);
}

namespace {

// Counts how often its mesh is built, then builds it as a plain image would, so it still takes
// part in drawing.
class CountedImage final : public Image {
 public:
  int populated = 0;
  void Populate(UIMeshBuilder& mesh, Color modulate, float pixelsPerUnit) override {
    ++populated;
    Image::Populate(mesh, modulate, pixelsPerUnit);
  }
};

// Draws nothing but keeps, per frame, the vertex storage of every screen list it was given.
class ListRecorder final : public RenderBackend {
 public:
  // The pointers are compared as addresses and never read through, so they may outlive the frame.
  std::vector<std::vector<const Vertex2D*>> frames;
  const char* name() const override { return "recorder"; }
  void Draw(const RenderFrame& frame) override {
    auto& seen = frames.emplace_back();
    for (uint32_t i : frame.screenLists) seen.push_back((*frame.lists2D)[i].vertices.data());
    // Sorted so that two frames compare equal whenever they used the same storage, in whatever
    // order the lists came.
    std::sort(seen.begin(), seen.end());
  }
};

}  // namespace

// Lists are built for the frames a backend draws, from storage kept since the last one.
TEST(UIDrawing, ListsAreBuiltOnlyForDrawnFramesAndReuseTheirStorage) {
  mftest::UITestScene ui;
  Image* shown = ui.ImageAtPixels("shown", {10, 10, 100, 100});
  auto* counted = shown->gameObject()->AddComponent<CountedImage>();
  // A second object on the same canvas; the frame checks below still expect one list for the whole
  // canvas.
  RectTransform* second = UIFactory::CreateElement("second", ui.root(), {}, {50, 50});
  second->gameObject()->AddComponent<CountedImage>();
  // Queued before drawing is switched off, so the undrawn steps have a label to discard.
  ImmediateGUI::Label({0, 0, 200, 40}, "gui", 24.0f, TextAnchor::MiddleCenter, Color::white());  // a second list, from the immediate GUI
  auto recorder = std::make_unique<ListRecorder>();
  // Ownership moves to the render system two lines down, so the raw pointer is taken first. It is
  // not used once the backend has been replaced at the end.
  ListRecorder* rec = recorder.get();
  RenderSystem& render = ui.world.engine().Get<RenderSystem>();
  render.SetBackend(std::move(recorder));

  render.SetDrawOnDemand(true);  // offscreen between screenshots: nothing is drawn
  ui.world.Step(3);
  EXPECT_EQ(counted->populated, 0);
  EXPECT_TRUE(rec->frames.empty());
  EXPECT_EQ(ImmediateGUI::pendingLabels(), 0u) << "labels of an undrawn frame do not reach the next";

  render.SetDrawOnDemand(false);
  for (int i = 0; i < 3; ++i) {
    // Queued anew before each step, as a label lasts for one frame. Without it the later frames
    // would hold the canvas's list alone.
    ImmediateGUI::Label({0, 0, 200, 40}, "gui", 24.0f, TextAnchor::MiddleCenter, Color::white());
    ui.world.Step();
  }
  // One build for each drawn frame, and none from the three undrawn steps before.
  EXPECT_EQ(counted->populated, 3);
  ASSERT_EQ(rec->frames.size(), 3u);
  ASSERT_EQ(rec->frames[0].size(), 2u) << "the canvas and the immediate GUI";
  EXPECT_EQ(rec->frames[1], rec->frames[0]) << "the same vertex storage, frame after frame";
  EXPECT_EQ(rec->frames[2], rec->frames[0]);

  render.SetBackend(nullptr);  // headless
  ui.world.Step(2);
  EXPECT_EQ(counted->populated, 3);
}

namespace {

// The root canvases as a walk of the scene from its roots meets them: an active object whose
// first canvas is live, not looked into further.
void WalkForCanvases(Transform* t, std::vector<Canvas*>& out) {
  // An inactive object hides its whole branch, whatever canvases lie below.
  if (!t->gameObject()->activeInHierarchy()) return;
  // A disabled canvas is passed over but its children are still walked, so a canvas nested in it
  // can become a root.
  if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
    out.push_back(c);
    return;
  }
  // Depth first in sibling order, which is the order RootCanvases must match.
  for (Transform* child : t->children()) WalkForCanvases(child, out);
}

}  // namespace

TEST(UIDrawing, RootCanvasesAreTheOnesAWalkOfTheSceneMeetsInItsOrder) {
  mftest::TestWorld world;
  Scene& scene = world.scene();
  // Canvases deep under plain objects, beside and inside one another, under inactive objects.
  std::vector<Canvas*> made;
  std::vector<GameObject*> holders;
  for (int i = 0; i < 4; ++i) holders.push_back(world.Create("holder " + std::to_string(i)));
  for (int i = 0; i < 8; ++i) {
    Canvas* c = UIFactory::CreateCanvas(scene, "canvas " + std::to_string(i), RenderMode::WorldSpace);
    made.push_back(c);
    // Canvases 0 to 3 go under the holders and 4 to 7 inside canvases 0 to 3, except 6, which sits
    // under a plain object in holder 0. The first roots are therefore 0, 6, 1, 2, 3.
    Transform* parent = i < 4 ? holders[static_cast<size_t>(i)]->transform() : made[static_cast<size_t>(i - 4)]->transform();
    if (i == 6) parent = world.Create("deep", holders[0]->transform())->transform();
    c->transform()->SetParent(parent);
  }
  UISystem& ui = Engine::Current().Get<UISystem>();
  auto expect = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<Canvas*> walked;
    for (Transform* r : scene.roots()) WalkForCanvases(r, walked);
    // Compares order as well as membership.
    EXPECT_EQ(ui.RootCanvases(), walked);
  };
  expect("as made");
  // Roots become 4, 6, 1, 2, 3.
  made[0]->SetEnabled(false);  // its inner canvas 4 becomes a root
  expect("the outer one off");
  holders[1]->SetActive(false);
  expect("a holder inactive");
  // With holder 1 still inactive, holder 3 now leads the scene and canvas 6 comes before 2 in
  // holder 2, giving 3, 4, 6, 2.
  holders[3]->transform()->SetSiblingIndex(0);
  made[6]->transform()->SetParent(holders[2]->transform());
  made[6]->transform()->SetAsFirstSibling();
  expect("moved among and under others");
  made[0]->SetEnabled(true);
  holders[1]->SetActive(true);
  // Destroyed at once, as no step runs before the next comparison. Canvas 6 is its sibling and
  // survives, which leaves 3, 0, 1, 6.
  DestroyImmediate(made[2]->gameObject());
  expect("back on, one destroyed");
  EXPECT_EQ(ui.RootCanvases().size(), 4u);
}
