/*
 * Builds scene objects around their transform, attaches further components and keeps the cached
 * activeInHierarchy flags in step with the tree. The constructor puts the transform at index 0,
 * where transform() looks for it. Constructor and AttachComponent draw sequence numbers from one
 * counter, so the numbers rise across all objects in order of attachment. SetActive refreshes the
 * whole subtree before it tells the scene.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
int64_t g_nextSequence = 1;
uint64_t g_layerEpoch = 0;
}  // namespace

GameObject::GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform, TypeId transformClass)
    : _name(std::move(name)), _scene(scene) {
  // Fields are set before the move into the list, which leaves this pointer null.
  transform->_gameObject = this;
  transform->_transform = transform.get();
  transform->_classId = transformClass;
  transform->_sequence = g_nextSequence++;
  transform->_awoken = true;  // a transform has no steps of its own
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::GetActiveScene();
  return scene->CreateGameObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A layer is a number from 0 to 31; '" + _name + "' keeps layer " + std::to_string(_layer));
    return;
  }
  // Setting the same layer again leaves the epoch alone, so nothing is filed anew.
  if (_layer != layer) ++g_layerEpoch;
  _layer = layer;
}

uint64_t GameObject::layerEpoch() { return g_layerEpoch; }

void GameObject::SetLayerRecursively(int layer) {
  ForEachInHierarchy([layer](GameObject& go) { go.SetLayer(layer); }, true);
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  bool was = _activeInHierarchy;
  RefreshActiveInHierarchy();
  // Under an inactive parent both values stay false, so the scene hears nothing.
  if (!was && _activeInHierarchy) _scene->OnBecameActive(this);
  if (was && !_activeInHierarchy) _scene->OnBecameInactive(this);
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* p = transform()->parent();
  _activeInHierarchy = _activeSelf && (!p || p->gameObject()->_activeInHierarchy);
  // Children come last because each reads the flag just stored in its parent.
  for (Transform* c : transform()->children()) c->gameObject()->RefreshActiveInHierarchy();
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  out.reserve(_components.size());
  for (const auto& c : _components)
    if (!c->_destroyed) out.push_back(c.get());
  return out;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, TypeId classId,
                                       void (*configure)(Component*, void*), void* ctx) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_transform = transform();
  raw->_classId = classId;
  raw->_sequence = g_nextSequence++;
  _components.push_back(std::move(c));
  // Runs with the back pointers set but before the scene learns of the component, so fields are
  // ready when it wakes.
  if (configure) configure(raw, ctx);
  _scene->OnComponentAdded(raw);
  return raw;
}

}  // namespace engine
