#include "engine/ui/UISystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine::ui {
namespace {

// Shared by every UISystem. It starts at 1 while a system's own version starts at 0, so the first
// Refresh does a walk.
uint64_t g_hierarchyVersion = 1;

// Lists nobody drew would pile up if the render step stopped clearing them; past this many,
// they are dropped.
constexpr size_t kStaleQueueLimit = 256;

constexpr int kCameraOrderOffset = -1000000;

// First sort key of the canvases: a lower rank is drawn earlier, whatever the sorting orders say.
int ModeRank(RenderMode m) {
  switch (m) {
    case RenderMode::WorldSpace: return 0;
    case RenderMode::ScreenSpaceCamera: return 1;
    case RenderMode::ScreenSpaceOverlay: return 2;
  }
  return 2;
}

}  // namespace

// Labels queued for a frame that this engine will not draw must not reach the next one.
UISystem::~UISystem() { ImmediateGUI::EndFrame(); }

void UISystem::MarkHierarchyChanged() { ++g_hierarchyVersion; }
uint64_t UISystem::hierarchyVersion() { return g_hierarchyVersion; }

// Version 0 never matches the counter, which starts at 1 and goes up, so the next Refresh walks
// again even if nothing else is marked as changed.
void UISystem::OnSceneUnloading(Scene&) {
  _canvases.clear();
  _version = 0;
}

void UISystem::CanvasLive(Canvas* canvas, bool live) {
  std::vector<Ref<Canvas>>& list = LiveCanvases();
  std::erase_if(list, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
  if (live) list.emplace_back(canvas);
}

std::vector<Ref<Canvas>>& UISystem::LiveCanvases() {
  static std::vector<Ref<Canvas>> list;
  return list;
}

// Collects a subtree in pre-order, which gives both the draw order and the parents-first layout
// order. `group` is passed by value, so a group found in one branch does not affect its siblings.
void UISystem::Walk(Transform* t, CanvasEntry& e, int group) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // Groups are gathered in a pass of their own so that a graphic on the same object falls under
  // them even if its component comes first. Several groups on one object chain: the first gets the
  // inherited parent, the second gets the first as its parent.
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = ComponentCast<CanvasGroup>(c)) {
      e.groups.push_back({g, group});
      group = static_cast<int>(e.groups.size()) - 1;
    }
  }
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = ComponentCast<Graphic>(c)) e.graphics.push_back({g, g->rectTransform(), group});
    if (auto* l = ComponentCast<LayoutGroup>(c)) e.layouts.emplace_back(l);
    // The first enabled raycaster found in the subtree serves the whole root canvas, even if it
    // sits on a descendant.
    if (auto* r = ComponentCast<GraphicRaycaster>(c); r && !e.raycaster) e.raycaster = r;
  }
  for (Transform* child : t->children()) Walk(child, e, group);
}

void UISystem::Refresh() {
  if (_version == g_hierarchyVersion) return;
  _version = g_hierarchyVersion;
  _canvases.clear();
  if (!SceneManager::HasActiveScene()) return;
  Scene& scene = SceneManager::GetActiveScene();
  // The root canvases, as a walk of the scene from its roots would meet them: an active object
  // whose first canvas is live, with no such object above it. They are found from the live
  // canvases rather than by walking every object, and put in the walk's order by their paths
  // of sibling places from the root.
  std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
  for (const Ref<Canvas>& ref : LiveCanvases()) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    GameObject* go = c->gameObject();
    if (go->scene() != &scene || !go->activeInHierarchy() || go->GetComponent<Canvas>() != c) continue;
    bool root = true;
    for (Transform* up = go->transform()->parent(); up && root; up = up->parent())
      if (Canvas* above = up->gameObject()->GetComponent<Canvas>(); above && above->isActiveAndEnabled()) root = false;
    if (!root) continue;
    std::vector<size_t> path;
    if (!scene.HierarchyPath(go->transform(), path)) continue;  // not in the scene's hierarchy
    found.emplace_back(std::move(path), c);
  }
  std::sort(found.begin(), found.end());
  int rank = 0;
  for (auto& [path, c] : found) {
    CanvasEntry e;
    e.canvas = c;
    e.rank = rank++;
    Walk(c->transform(), e, -1);
    _canvases.push_back(std::move(e));
  }
  std::stable_sort(_canvases.begin(), _canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    int ma = ModeRank(a.canvas->renderMode()), mb = ModeRank(b.canvas->renderMode());
    if (ma != mb) return ma < mb;
    if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    return a.rank < b.rank;
  });
}

std::vector<Canvas*> UISystem::RootCanvases() {
  Refresh();
  std::vector<Canvas*> out;
  for (auto& e : _canvases)
    if (Canvas* c = e.canvas.get()) out.push_back(c);
  return out;
}

std::vector<Canvas*> UISystem::RaycastCanvasesTopFirst() {
  Refresh();
  std::vector<Canvas*> out;
  // The cache is sorted bottom first, so reading it backward gives the top canvas first.
  for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
    GraphicRaycaster* r = it->raycaster.get();
    Canvas* c = it->canvas.get();
    if (c && r && r->isActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

void UISystem::UpdateLayout() {
  Refresh();
  // Layout may enable or disable things (a layout element's ignore flag does not, but a
  // handler might): walk a copy of the handles.
  for (size_t i = 0; i < _canvases.size(); ++i) {
    // The canvas rectangle comes first because the layout groups inside it work from its size.
    if (Canvas* c = _canvases[i].canvas.get()) c->UpdateRect();
    std::vector<Ref<LayoutGroup>> layouts = _canvases[i].layouts;
    for (auto& l : layouts)
      if (LayoutGroup* g = l.get(); g && g->isActiveAndEnabled()) g->Rebuild();
    if (_version != g_hierarchyVersion) break;  // the lists changed under us; the next pass redoes them
  }
}

// Multiplies alphas from the innermost group outward. A group at 0.5 inside one at 0.8 gives 0.4,
// or 0.5 if the inner one ignores its parents, since its own alpha is applied before the loop
// stops. A group that is gone is skipped, but its parent link is still followed.
float UISystem::GroupAlpha(const CanvasEntry& e, int group) const {
  float a = 1.0f;
  for (int i = group; i >= 0; i = e.groups[static_cast<size_t>(i)].parent) {
    CanvasGroup* g = e.groups[static_cast<size_t>(i)].group.get();
    if (!g) continue;
    a *= g->alpha();
    if (g->ignoreParentGroups()) break;
  }
  return a;
}

// One group that does not block is enough to let the pointer through, unless a group nearer the
// graphic ignores its parents and ends the walk first. A graphic without groups blocks.
bool UISystem::GroupsBlock(const CanvasEntry& e, int group) const {
  for (int i = group; i >= 0; i = e.groups[static_cast<size_t>(i)].parent) {
    CanvasGroup* g = e.groups[static_cast<size_t>(i)].group.get();
    if (!g) continue;
    if (!g->blocksRaycasts()) return false;
    if (g->ignoreParentGroups()) break;
  }
  return true;
}

void UISystem::Raycast(Canvas& canvas, Vector2 p, std::vector<RaycastResult>& out) {
  Refresh();
  const CanvasEntry* e = nullptr;
  for (auto& c : _canvases)
    if (c.canvas.get() == &canvas) e = &c;
  // Only root canvases have an entry, so a nested canvas yields no hits.
  if (!e || !canvas.isActiveAndEnabled()) return;
  Camera* cam = canvas.EventCamera();
  if (canvas.renderMode() == RenderMode::WorldSpace && !cam) return;
  // Counts down from the last drawn graphic, which is the top-most. The test happens before the
  // decrement, so the unsigned index copes with an empty list.
  for (size_t i = e->graphics.size(); i-- > 0;) {
    const Item& item = e->graphics[i];
    Graphic* g = item.graphic.get();
    if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    RectTransform* rt = item.rect.get();
    if (!rt || !GroupsBlock(*e, item.group)) continue;
    Vector2 local;
    Vector3 world;
    if (!cam) {
      // Overlay: the ray runs straight into the screen, so only x and y of the element's
      // matrix matter: solve m * (u, v, 0) = (x, y) for the local point.
      const Matrix4x4& m = rt->localToWorldMatrix();
      float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
      // Inverts the 2x2 part of the matrix. With a scale of 2 and an offset of (100, 50), the
      // point (110, 60) leaves (10, 10) after the offset; det is 4 and the local point is (2 * 10
      // / 4, 2 * 10 / 4) = (5, 5).
      float det = a * d - b * c;
      if (std::fabs(det) < 1e-12f) continue;  // seen edge-on
      float px = p.x - m(0, 3), py = p.y - m(1, 3);
      local = {(d * px - b * py) / det, (a * py - c * px) / det};
      world = m.MultiplyPoint3x4({local.x, local.y, 0.0f});
    } else {
      if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, p, cam, world)) continue;
      Vector3 l = rt->InverseTransformPoint(world);
      local = {l.x, l.y};
    }
    Rect rr = rt->rect();
    // All four edges count as inside. The graphic's own test then runs only for points within its
    // rectangle.
    if (local.x < rr.xMin() || local.x > rr.xMax() || local.y < rr.yMin() || local.y > rr.yMax()) continue;
    if (!g->IsRaycastLocationValid(local)) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = &canvas;
    r.worldPosition = world;
    r.screenPosition = p;
    r.distance = cam ? Vector3::Distance(cam->transform()->position(), world) : 0.0f;
    // Depth is the place in the canvas's draw order, so a larger one lies on top. The index below
    // is the place in `out`, which keeps counting when several canvases are appended to the same
    // vector.
    r.depth = static_cast<int>(i);
    r.sortingOrder = canvas.sortingOrder();
    r.index = static_cast<int>(out.size());
    out.push_back(std::move(r));
  }
}

// Fills one list from one canvas. A world canvas's vertices are stored in its own units with the
// matrix alongside; a camera canvas's are projected to pixels here; otherwise world units are
// already the list's units and the matrix stays the identity.
void UISystem::BuildList(const CanvasEntry& e, DrawList2D& list) {
  Canvas* canvas = e.canvas.get();
  if (!canvas) return;
  RenderMode mode = canvas->renderMode();
  Camera* cam = mode == RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr;
  Matrix4x4 toList = Matrix4x4::Identity();  // world to list units
  bool projective = false;
  if (mode == RenderMode::WorldSpace) {
    list.worldSpace = true;
    list.localToWorld = canvas->transform()->localToWorldMatrix();
    toList = list.localToWorld.inverse();
  } else if (cam) {
    Rect r = cam->pixelRect();
    // Read from right to left: project to the -1..1 range, scale by half the viewport, then move
    // to its centre. For a viewport 1080 wide starting at 0, x = -1 lands on 540 - 540 = 0 and x =
    // 1 on 1080.
    toList = Matrix4x4::Translate({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}) *
             Matrix4x4::Scale({r.width * 0.5f, r.height * 0.5f, 1.0f}) * cam->viewProjectionMatrix();
    projective = true;
  }
  list.sortingOrder = canvas->sortingOrder();
  // Backends order screen lists by sorting order alone; camera canvases belong below overlays.
  if (mode == RenderMode::ScreenSpaceCamera)
    list.sortingOrder = static_cast<int>(std::max<int64_t>(INT32_MIN, int64_t{list.sortingOrder} + kCameraOrderOffset));
  UIMeshBuilder mesh(list);
  for (const Item& item : e.graphics) {
    Graphic* g = item.graphic.get();
    if (!g || !g->isActiveAndEnabled()) continue;
    RectTransform* rt = item.rect.get();
    if (!rt) continue;
    Color modulate = g->tint();
    modulate.a *= GroupAlpha(e, item.group);
    // Invisible graphics are dropped before any mesh work, whether the zero comes from the
    // graphic, its tint or a group.
    if (modulate.a * g->alpha() <= 0.0f) continue;
    Matrix4x4 m = toList * rt->localToWorldMatrix();
    // A projective matrix is left out of this test, since its entries alone do not give the size
    // on screen before the perspective division.
    if (!projective && std::fabs(m.m[0][0] * m.m[1][1] - m.m[1][0] * m.m[0][1]) < 1e-12f) continue;  // scaled to nothing
    mesh.SetTransform(m, projective);
    float ppu;
    if (mode == RenderMode::WorldSpace) {
      ppu = 0.0f;  // unknown on screen: text takes its sharpest atlas
    } else if (!projective) {
      ppu = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]);
    } else {
      // Perspective makes the scale vary with position, so it is measured: the pixel distance
      // between the element's origin and the point one unit along its x axis.
      Vector3 a = m.MultiplyPoint({0, 0, 0}), b = m.MultiplyPoint({1, 0, 0});
      ppu = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    }
    // A graphic that throws is logged and the loop goes on, so the rest of the canvas is still
    // drawn. Vertices it added before failing stay in the list.
    try {
      g->Populate(mesh, modulate, ppu);
    } catch (...) {
      Log::Exception(std::current_exception(), "drawing the UI graphic on '" + g->name() + "'");
    }
  }
}

template <class Take, class Drop>
void UISystem::BuildLists(Take&& take, Drop&& drop) {
  // An empty list has to be dropped before the next take(), because drop() removes whatever was
  // given last. The reference must not be kept past that point either, as a new list may move the
  // earlier ones.
  for (const CanvasEntry& e : _canvases) {
    DrawList2D& list = take();
    BuildList(e, list);
    if (list.vertices.empty()) drop();
  }
  // The immediate-mode labels get a list of their own, after those of the canvases.
  DrawList2D& gui = take();
  ImmediateGUI::BuildList(gui);
  if (gui.vertices.empty()) drop();
}

// Leaves the queued immediate-mode labels to OnRender, which ends their frame.
void UISystem::BuildDrawLists(std::vector<DrawList2D>& out) {
  UpdateLayout();
  BuildLists([&]() -> DrawList2D& { return out.emplace_back(); }, [&] { out.pop_back(); });
}

void UISystem::OnRender() {
  // Layout runs every frame (the next frame's raycasts read the rectangles); the lists only for
  // a frame that is drawn. Headless, or offscreen between screenshots, nothing is.
  UpdateLayout();
  RenderSystem* render = Engine::Current().Find<RenderSystem>();
  if (render && render->WillDrawThisFrame()) {
    auto& queue = Draw2DQueue::Lists();
    // Checked before this frame's lists are added, so only older ones are lost: 256 waiting lists
    // are kept, 257 are dropped. The message is logged once per system, the dropping repeats.
    if (queue.size() > kStaleQueueLimit) {
      if (!_warnedStaleQueue)
        Log::Info("Nothing draws the 2D lists: dropping " + std::to_string(queue.size()) +
                  " undrawn lists, and so on from now on");
      _warnedStaleQueue = true;
      Draw2DQueue::Clear();
    }
    BuildLists([]() -> DrawList2D& { return Draw2DQueue::Add(); }, [] { Draw2DQueue::DropLast(); });
  }
  // Runs whether or not the frame was drawn, so labels do not pile up over undrawn frames.
  ImmediateGUI::EndFrame();
}

}  // namespace engine::ui
