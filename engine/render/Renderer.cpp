/*
 * Keeps the registry of enabled renderers that the render step walks, and manages each renderer's
 * material and visibility stamp. OnEnable and OnDisable maintain the registry; visibility compares
 * the renderer's stamp with a global frame counter.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
int64_t g_visibilityFrame = 0;
}  // namespace

Renderer::~Renderer() = default;

const std::shared_ptr<Material>& Renderer::material() {
  // Copies the shared material once; later calls return the same instance.
  if (!_instanced) {
    _material = _material ? std::make_shared<Material>(*_material) : std::make_shared<Material>();
    if (!_material->name.empty()) _material->name += " (Instance)";
    _instanced = true;
  }
  return _material;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  _material = std::move(m);
  // Null counts as not instanced, so the next material() call makes a new one.
  _instanced = static_cast<bool>(_material);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  _material = std::move(m);
  _instanced = false;
}

const Material& Renderer::drawnMaterial() const {
  if (_material) return *_material;
  static const Material fallback;
  return fallback;
}

bool Renderer::isVisible() const { return _visibleFrame == g_visibilityFrame && g_visibilityFrame > 0; }
void Renderer::BeginVisibilityFrame() { ++g_visibilityFrame; }
void Renderer::MarkVisible() { _visibleFrame = g_visibilityFrame; }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::OnEnable() {
  // The render step must exist to draw (or, headless, to drop) what renderers ask for.
  if (Engine::Exists()) Engine::Current().Get<RenderSystem>();
  _registryIndex = Registry().size();
  Registry().push_back(this);
}

void Renderer::OnDisable() {
  auto& all = Registry();
  // Removes in constant time by moving the last entry into the gap: disabling A in A, B, C leaves
  // C, B, and C's index becomes 0. A renderer that is not registered fails the check and changes
  // nothing.
  if (_registryIndex < all.size() && all[_registryIndex] == this) {
    all[_registryIndex] = all.back();
    all[_registryIndex]->_registryIndex = _registryIndex;
    all.pop_back();
  }
  _registryIndex = SIZE_MAX;
}

}  // namespace engine
