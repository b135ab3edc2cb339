#pragma once
// What draws something in the scene. A renderer draws with one material; `material()` is the
// renderer's own instance (copied from the shared material the first time it is asked for, so
// recolouring one cell's tile leaves every other tile alone), `sharedMaterial()` the one it
// may share with others. Renderers are drawn only while enabled and active in the hierarchy,
// by cameras whose culling mask holds their object's layer, when their world bounds meet the
// camera's frustum.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class RendererKind { Mesh, Sprite, Particles };

class Renderer : public Component {
 public:
  ~Renderer() override;

  // The renderer's own material; made on first use from the shared one (or a new standard
  // material when there is none). Changing it changes this renderer only.
  const std::shared_ptr<Material>& material();
  // Sets the renderer's own material (not shared with anyone who did not pass it in).
  void SetMaterial(std::shared_ptr<Material> m);
  // The material as assigned, shared with whoever else holds it; null when none was given.
  const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // What is drawn: the renderer's material, or the default material when it has none.
  const Material& drawnMaterial() const;

  // Axis-aligned box in world space around what the renderer draws.
  virtual Bounds bounds() const = 0;
  virtual RendererKind rendererKind() const = 0;
  // True when some camera drew it in the last rendered frame.
  bool isVisible() const;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  // Among transparent renderers at the same distance, higher orders draw later (on top).
  int sortingOrder = 0;

  // Every renderer that is enabled and active in the hierarchy, in no particular order.
  static const std::vector<Renderer*>& All();
  // Set by the render step: a new frame of drawing begins; this renderer was drawn in it.
  static void BeginVisibilityFrame();
  void MarkVisible();

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> _material;
  bool _instanced = false;
  size_t _registryIndex = SIZE_MAX;
  int64_t _visibleFrame = -1;
};

}  // namespace engine
