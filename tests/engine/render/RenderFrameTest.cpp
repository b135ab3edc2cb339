// The CPU half of the render step: what each camera would draw, in which order.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A world with one camera at z = -10 looking along +z, so a box on the axis at z = 2 is 12 units
// away. The tests call BuildFrame() directly and read its lists, with no backend set.
struct Scene3 {
  mftest::TestWorld world;
  Camera* camera;
  RenderSystem* render;

  Scene3() {
    camera = world.Create("camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    render = &world.engine().Get<RenderSystem>();
  }

  MeshRenderer* Box(Vector3 at, int queue = -1) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->transform()->SetPosition(at);
    auto* r = go->GetComponent<MeshRenderer>();
    r->material()->SetRenderQueue(queue);
    return r;
  }

  // For a mesh, the item's order is the instance id of its renderer, so the tests can write an
  // expected draw list as a row of GetInstanceID() calls.
  std::vector<int64_t> Ids(const std::vector<RenderItem>& items) {
    std::vector<int64_t> ids;
    for (const RenderItem& i : items) ids.push_back(i.order);
    return ids;
  }
};

}  // namespace

TEST(RenderFrame, CullsByFrustumLayerAndEnabledState) {
  Scene3 s;
  MeshRenderer* seen = s.Box({0, 0, 0});
  MeshRenderer* partly = s.Box({0, 0, 0});
  // Its middle is outside the view, one edge inside: still drawn.
  float edge = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
  // Half the view's height at 10 units is tan(30 degrees) * 10, about 5.77. The centre lies at
  // 6.17, outside, but the unit cube's lower face lies at 5.67, inside. A test of the centre alone
  // would drop this box.
  partly->transform()->SetPosition({0, edge + 0.4f, 0});
  s.Box({0, 0, -20});                       // behind the camera
  s.Box({0, 50, 0});                        // far above the view
  s.Box({0, 0, 2000});                      // beyond the far plane
  s.Box({1, 0, 0})->gameObject()->SetLayer(3);
  s.camera->cullingMask = LayerMask::Everything();
  s.camera->cullingMask.value &= ~(1u << 3);
  s.Box({2, 0, 0})->SetEnabled(false);
  const RenderFrame& f = s.render->BuildFrame();
  ASSERT_EQ(f.passes.size(), 1u);
  // The other five boxes each fail for one reason: behind, above, too far, masked layer, disabled.
  // The last two stand in plain view, so only their layer and state can remove them.
  EXPECT_EQ(s.Ids(f.passes[0].opaque), (std::vector<int64_t>{seen->GetInstanceID(), partly->GetInstanceID()}));
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(s.camera->CalculateFrustumPlanes(), partly->bounds()));
}

TEST(RenderFrame, OpaqueDrawsNearToFarAndTransparentFarToNearAfterIt) {
  Scene3 s;
  MeshRenderer* farOpaque = s.Box({0, 0, 8});
  MeshRenderer* nearOpaque = s.Box({0, 0, 2});
  MeshRenderer* farGlass = s.Box({0, 0, 6}, RenderQueue::Transparent);
  MeshRenderer* nearGlass = s.Box({0, 0, 1}, RenderQueue::Transparent);
  // The farthest of the three transparent boxes: far-to-near order alone would draw it first. It
  // comes last because the queue is compared before the distance.
  MeshRenderer* overlay = s.Box({0, 0, 9}, RenderQueue::Overlay);
  // The same rule on the opaque side: at z = 9 it is the farthest, yet its lower queue puts it
  // ahead of the nearer boxes.
  MeshRenderer* early = s.Box({0, 0, 9}, RenderQueue::Background);
  const CameraPass& p = s.render->BuildFrame().passes[0];
  EXPECT_EQ(s.Ids(p.opaque), (std::vector<int64_t>{early->GetInstanceID(), nearOpaque->GetInstanceID(),
                                                   farOpaque->GetInstanceID()}));
  EXPECT_EQ(s.Ids(p.transparent), (std::vector<int64_t>{farGlass->GetInstanceID(), nearGlass->GetInstanceID(),
                                                        overlay->GetInstanceID()}));
}

TEST(RenderFrame, CamerasGoInDepthOrderAndListsByTheirSortingOrder) {
  Scene3 s;
  s.camera->depth = 5;
  s.camera->backgroundColor = Color::red();
  Camera* first = s.world.Create("first")->AddComponent<Camera>();
  first->depth = -1;
  first->backgroundColor = Color::green();
  for (int order : {3, -2, 3, 0}) {
    DrawList2D l;
    l.sortingOrder = order;
    l.AddRect(Rect(0, 0, 1, 1), Color::white());
    Draw2DQueue::Submit(l);
  }
  // A world-space list is not among the screen lists; it becomes a transparent item of each camera
  // whose mask holds its layer. Layer 5 therefore reaches the second pass only.
  DrawList2D world;
  world.worldSpace = true;
  world.layer = 5;
  world.AddRect(Rect(0, 0, 1, 1), Color::white());
  Draw2DQueue::Submit(world);
  first->cullingMask = LayerMask::Of(0);

  const RenderFrame& f = s.render->BuildFrame();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].background, Color::green());
  // The entries are submission indices. Orders 3, -2, 3, 0 sort to -2 (index 1), 0 (index 3), then
  // the two 3s as submitted (0 before 2).
  EXPECT_EQ(f.screenLists, (std::vector<uint32_t>{1, 3, 0, 2})) << "stable within one order";
  EXPECT_TRUE(f.passes[0].transparent.empty()) << "layer 5 is not in the first camera's mask";
  ASSERT_EQ(f.passes[1].transparent.size(), 1u);
  EXPECT_EQ(f.passes[1].transparent[0].kind, RenderItem::Kind::World2D);
}

// A list added after the queue was cleared comes back empty and new in every field, with the
// storage of one drawn before; one taken back goes to that storage too.
TEST(RenderFrame, ListsAddedToTheQueueReuseTheStorageOfClearedOnes) {
  mftest::TestWorld world;
  // The queue is static, not part of the world, so lists submitted elsewhere could still be in it.
  // The later checks need it to start empty.
  Draw2DQueue::Clear();
  DrawList2D& first = Draw2DQueue::Add();
  // A rectangle takes four vertices and six indices, so 100 of them give the 400 and 600 that the
  // capacity checks look for.
  for (int i = 0; i < 100; ++i) first.AddRect(Rect(0, 0, 1, 1), Color::white());
  // Every field is set away from its default, so that a value left over in the reused list would
  // show.
  first.worldSpace = true;
  first.sortingOrder = 7;
  first.layer = 3;
  first.localToWorld = Matrix4x4::Translate({1, 2, 3});
  world.Step();  // drawn (here: dropped) and cleared
  DrawList2D& again = Draw2DQueue::Add();
  EXPECT_TRUE(again.vertices.empty());
  EXPECT_TRUE(again.indices.empty());
  EXPECT_TRUE(again.commands.empty());
  EXPECT_GE(again.vertices.capacity(), 400u);
  EXPECT_GE(again.indices.capacity(), 600u);
  EXPECT_FALSE(again.worldSpace);
  EXPECT_EQ(again.sortingOrder, 0);
  EXPECT_EQ(again.layer, 0);
  const Matrix4x4 identity = Matrix4x4::Identity();
  EXPECT_EQ(std::memcmp(&again.localToWorld, &identity, sizeof(Matrix4x4)), 0);
  Draw2DQueue::DropLast();
  EXPECT_TRUE(Draw2DQueue::Lists().empty());
  // The list just dropped must hand its storage back as well, or this one would start without the
  // capacity.
  EXPECT_GE(Draw2DQueue::Add().vertices.capacity(), 400u);
  Draw2DQueue::Clear();
}

TEST(RenderFrame, HeadlessStepsDropTheSubmittedListsAndExpiredLines) {
  mftest::TestWorld world;
  DrawList2D l;
  l.AddRect(Rect(0, 0, 1, 1), Color::white());
  Draw2DQueue::Submit(l);
  ASSERT_EQ(Draw2DQueue::Lists().size(), 1u);
  world.Step();
  EXPECT_TRUE(Draw2DQueue::Lists().empty()) << "the null renderer clears the queue too";

  Debug::DrawLine({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(Debug::lines().empty()) << "nothing is kept while debug drawing is off";
  Debug::SetDrawEnabled(true);
  Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color::red(), 0.0f);
  Debug::DrawRay({0, 0, 0}, {0, 1, 0}, Color::blue(), 0.5f);
  // Each line adds two entries, its end points, so the line and the ray make four. Building a
  // frame expires nothing: the line of no duration goes only with the step below.
  EXPECT_EQ(world.engine().Get<RenderSystem>().BuildFrame().lines.size(), 4u);
  world.Step();
  EXPECT_EQ(Debug::lines().size(), 1u) << "a line of no duration lasts one drawn frame";
  world.StepSeconds(0.5);
  EXPECT_TRUE(Debug::lines().empty());
  // The switch is static too. Left on, it would break the check above that nothing is kept by
  // default, if the test ran again.
  Debug::SetDrawEnabled(false);
}

namespace {
// A backend that counts what the render step asks of it and can ask to close, like a window.
class FakeWindow final : public RenderBackend {
 public:
  int polls = 0, draws = 0, presents = 0;
  bool close = false;
  const char* name() const override { return "fake"; }
  bool pixelSize(int& w, int& h) const override {
    w = 320;
    h = 200;
    return true;
  }
  void PollEvents() override { ++polls; }
  bool closeRequested() const override { return close; }
  void Draw(const RenderFrame&) override { ++draws; }
  void Present() override { ++presents; }
};
}  // namespace

TEST(RenderSystem, DrawsAndPresentsEveryFrameAndClosingTheWindowEndsTheRun) {
  mftest::TestWorld world;
  auto fake = std::make_unique<FakeWindow>();
  // The render system takes ownership of the backend, so the test keeps a plain pointer to read
  // the counters and to ask for the close. It must not be used after the world is gone.
  FakeWindow* w = fake.get();
  world.engine().Get<RenderSystem>().SetBackend(std::move(fake));
  EXPECT_EQ(Screen::width(), 320) << "the screen is the backend's size";
  EXPECT_EQ(Screen::height(), 200);
  world.Step(3);
  EXPECT_EQ(w->polls, 3);
  EXPECT_EQ(w->draws, 3);
  EXPECT_EQ(w->presents, 3);
  EXPECT_FALSE(world.engine().quitRequested());
  w->close = true;
  world.Step();
  EXPECT_TRUE(world.engine().quitRequested());
}

TEST(RenderFrame, SmallRevolvedMeshesDrawAndCastWithTheirSimplerVersions) {
  Scene3 s;
  Light* light = s.world.Create("light")->AddComponent<Light>();
  light->transform()->SetForward(Vector3(0.3f, -1, 0.2f));
  light->shadows = LightShadows::Hard;
  auto sphere = [&](Vector3 at) {
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere);
    go->transform()->SetPosition(at);
    return go->GetComponent<MeshRenderer>();
  };
  MeshRenderer* nearOne = sphere({0, 0, -7});   // 3 units away: about 140 pixels across
  MeshRenderer* farOne = sphere({0, 0, 48});    // 58 units away (inside the shadow distance): 14 pixels
  const RenderFrame& f = s.render->BuildFrame();
  // Gives the mesh an item really draws, which may differ from the renderer's own. Null means that
  // the renderer is not in the list, so the check of small below also catches a sphere that was
  // culled.
  auto drawn = [&](const std::vector<RenderItem>& items, MeshRenderer* r) -> const Mesh* {
    for (const RenderItem& i : items)
      if (i.order == r->GetInstanceID()) return i.mesh;
    return nullptr;
  };
  ASSERT_EQ(f.passes.size(), 1u);
  EXPECT_EQ(drawn(f.passes[0].opaque, nearOne), nearOne->mesh().get());
  const Mesh* small = drawn(f.passes[0].opaque, farOne);
  ASSERT_NE(small, nullptr);
  EXPECT_LT(small->triangles.size() * 2, farOne->mesh()->triangles.size());
  // The shadow is cast by the same surface the camera draws: a finer caster would shade the
  // coarse surface's own facets.
  ASSERT_TRUE(f.lighting.shadows);
  EXPECT_EQ(drawn(f.lighting.shadowCasters, nearOne), nearOne->mesh().get());
  EXPECT_EQ(drawn(f.lighting.shadowCasters, farOne), small);
}
