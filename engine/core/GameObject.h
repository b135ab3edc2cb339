#pragma once
// A scene object: a name, a layer, an active flag, one transform and its components.
// The scene owns it; it owns its components. Searches by type match a class and its subclasses
// (and interfaces the component implements), in the order components were added.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // A new object in the active scene (see Scene::CreateGameObject).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform* transform() const { return static_cast<Transform*>(_components.front().get()); }
  template <class TTransform>
  TTransform* transformAs() const;
  Scene* scene() const { return _scene; }

  int layer() const { return _layer; }
  void SetLayer(int layer);
  // Bumped by every layer change of any object, so a service that files objects by layer can
  // tell when to file them again. Never reset.
  static uint64_t layerEpoch();
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);

  // Adds a component. On an object that is awake and active (outside a construction scope) the
  // component wakes at once; use AddComponentWith to set its fields before it does.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T, class F>
  T* AddComponentWith(F&& configure);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object, then its descendants depth-first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Every component, the transform first, in the order they were added.
  std::vector<Component*> components() const;
  size_t componentCount() const { return _components.size(); }
  Component* componentAt(size_t i) const { return _components[i].get(); }

  // Walks this object and its descendants depth-first (an object before its children);
  // inactive subtrees are skipped unless includeInactive. fn(GameObject&).
  template <class F>
  void ForEachInHierarchy(F&& fn, bool includeInactive);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(std::string name, Scene* scene, std::unique_ptr<Transform> transform, TypeId transformClass);

  Component* AttachComponent(std::unique_ptr<Component> c, TypeId classId, void (*configure)(Component*, void*),
                             void* ctx);
  // Searches without copying the hierarchy: no code of a component runs during one.
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  template <class T>
  T* FindInChildren(bool includeInactive) const;
  void RefreshActiveInHierarchy();

  std::string _name;
  std::string _tag = "Untagged";
  Scene* _scene;
  std::vector<std::unique_ptr<Component>> _components;
  size_t _ownerIndex = 0;  // position in the scene's list of owned objects
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _beingDestroyed = false;
};

// ---------------------------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform, made with it");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c), TypeIdOf<T>(), nullptr, nullptr));
}

template <class T, class F>
T* GameObject::AddComponentWith(F&& configure) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponentWith takes a component type");
  auto c = std::make_unique<T>();
  auto call = [](Component* comp, void* ctx) { (*static_cast<std::remove_reference_t<F>*>(ctx))(*static_cast<T*>(comp)); };
  return static_cast<T*>(AttachComponent(std::move(c), TypeIdOf<T>(), call, &configure));
}

// The component as a T (its class, a base class, or an interface it implements), or null.
template <class T>
inline __attribute__((always_inline)) T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    const TypeId exact = c->classId();
    if (exact == kNoTypeId) return dynamic_cast<T*>(c);
    const TypeId target = TypeIdOf<T>();
    int32_t offset = detail::kCastUnknown;
    const auto& rows = detail::castRows;
    if (exact < rows.size() && target < rows[exact].size()) offset = rows[exact][target];
    if (offset == detail::kCastUnknown) offset = detail::LearnCast(exact, target, c, dynamic_cast<T*>(c));
    if (offset == detail::kCastNone) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : _components)
    if (!c->_destroyed)
      if (T* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components)
    if (!c->_destroyed)
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (const auto& c : _components)
    if (!c->_destroyed)
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  for (Transform* child : transform()->children()) child->gameObject()->CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform()->children())
    if (T* t = child->gameObject()->FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& fn, bool includeInactive) {
  if (!includeInactive && !_activeInHierarchy) return;
  fn(*this);
  // Copy: the callback may re-parent or create children.
  std::vector<Transform*> kids = transform()->children();
  for (Transform* child : kids) child->gameObject()->ForEachInHierarchy(fn, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  return FindInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->_activeInHierarchy) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class TTransform>
TTransform* GameObject::transformAs() const {
  return ComponentCast<TTransform>(_components.front().get());
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
