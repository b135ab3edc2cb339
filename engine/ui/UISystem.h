#pragma once
// The UI service: finds the root canvases of the active scene and what they hold, keeps their
// rectangles and layout groups up to date, answers raycasts, and draws.
//
// Frame: before the behaviours' Update it lays out (so the event step and the updates see
// current rectangles); in the render step it lays out again and, only when the render step
// will draw this frame, submits one DrawList2D per root canvas (storage reused from the lists
// of earlier frames), bottom first: world canvases, camera canvases, overlays, each group by sorting
// order and then hierarchy order. The drawing order inside a canvas is its hierarchy order.
// Screen lists carry the canvas's sorting order; a camera canvas's is lowered by 1,000,000 so
// that a backend sorting by it alone keeps every camera canvas below every overlay.
//
// What a canvas holds is cached and walked again only after the UI hierarchy changed (a graphic,
// group, layout group or canvas enabled or disabled, a RectTransform re-parented or moved among
// its siblings): MarkHierarchyChanged. The root canvases are then picked from the live canvases
// (each canvas reports its OnEnable and OnDisable), not by walking every object of the scene.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class RectTransform;

class UISystem : public Subsystem {
 public:
  ~UISystem() override;
  int Order() const override { return -100; }

  static void MarkHierarchyChanged();
  static uint64_t hierarchyVersion();
  // A canvas becoming live (OnEnable) or not (OnDisable): the root canvases are looked for
  // among the live ones.
  static void CanvasLive(Canvas* canvas, bool live);

  // Canvas rectangles (screen size, scaler), then every layout group, parents first.
  void UpdateLayout();
  // Graphics of one root canvas under a screen point, top-most first, appended to `out`.
  void Raycast(Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& out);
  // Every root canvas that takes the pointer (it has an enabled GraphicRaycaster), top first.
  std::vector<Canvas*> RaycastCanvasesTopFirst();
  // This frame's lists, one per root canvas with something to draw, bottom first, appended to
  // `out` (whether or not the frame will be drawn).
  void BuildDrawLists(std::vector<DrawList2D>& out);
  // The root canvases, bottom first.
  std::vector<Canvas*> RootCanvases();

  void OnBeforeUpdate() override { UpdateLayout(); }
  void OnRender() override;
  void OnSceneUnloading(Scene&) override;
  void OnSceneLoaded(Scene&) override { MarkHierarchyChanged(); }

 private:
  struct GroupNode {
    Ref<CanvasGroup> group;
    int parent;
  };
  struct Item {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;  // the graphic's own
    int group;                // innermost canvas group above it, -1 for none
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    Ref<GraphicRaycaster> raycaster;
    std::vector<GroupNode> groups;
    std::vector<Item> graphics;  // draw order
    std::vector<Ref<LayoutGroup>> layouts;  // parents before children
    int rank = 0;                // place among root canvases in hierarchy order
  };

  void Refresh();
  static std::vector<Ref<Canvas>>& LiveCanvases();
  void Walk(Transform* t, CanvasEntry& entry, int group);
  float GroupAlpha(const CanvasEntry& e, int group) const;
  bool GroupsBlock(const CanvasEntry& e, int group) const;
  void BuildList(const CanvasEntry& e, DrawList2D& list);
  // take() gives a new empty list; drop() takes back the last one given (it stayed empty).
  template <class Take, class Drop>
  void BuildLists(Take&& take, Drop&& drop);

  std::vector<CanvasEntry> _canvases;  // bottom first
  uint64_t _version = 0;
  bool _warnedStaleQueue = false;
};

}  // namespace engine::ui
