#pragma once
// A scene owns its objects. It wakes them (Awake, OnEnable), runs the behaviours' frame steps in
// execution order, and destroys at the end of the frame what was asked to be destroyed.
//
// Construction is separate from waking: objects made inside a ConstructionScope are not woken
// until the outermost scope ends, so a builder can set every field first. That end wakes, in
// hierarchy order, only what the scope built or activated: an Instantiate made from a step of a
// scene that is still waking wakes its own objects at once, before the rest of the scene, just as
// an object made with AddComponent outside a scope does. Outside a scope an added component on an
// active object wakes at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Behaviour;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  template <class TTransform>
  GameObject* CreateGameObjectWith(std::string name, Transform* parent = nullptr);

  // Root objects in scene order.
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<Transform*>& roots() const { return _roots; }
  size_t objectCount() const { return _owned.size(); }

  // Walks every object in hierarchy order: roots in scene order, depth first, an object before
  // its children; inactive subtrees only with includeInactive.
  template <class F>
  void ForEachObject(F&& fn, bool includeInactive = false) const;

  // First / every component of type T on objects active in the hierarchy (or on all objects).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // First active object with that name.
  GameObject* Find(std::string_view name) const;

  // Frame steps, called by the engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  // Carries out pending destroys, including those requested while doing so.
  void FlushDestroys();
  // Destroys every object now (scene unload).
  void DestroyAll();

  // Construction scopes (see ConstructionScope).
  void BeginConstruction() { ++_constructionDepth; }
  void EndConstruction();
  bool IsConstructing() const { return _constructionDepth > 0; }

  // Destroy requests and their immediate forms; see engine::Destroy.
  void RequestDestroy(Object* obj);
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);

  // Internal steps used by GameObject and Transform.
  void OnComponentAdded(Component* c);
  void OnBecameActive(GameObject* go);
  void OnBecameInactive(GameObject* go);
  void OnParentChanged(Transform* t, Transform* oldParent);
  void OnComponentEnabledChanged(Component* c);
  void Wake(Component* c);
  size_t RootIndex(const Transform* t) const;
  // The sibling places from the root down to t (the root's index among the roots first): sorted,
  // such paths give the order of a depth-first walk from the roots. False when t's root is not
  // one of this scene's roots (the walk would not meet it).
  bool HierarchyPath(const Transform* t, std::vector<size_t>& path) const;
  void MoveRoot(Transform* t, size_t index);

 private:
  struct Entry {
    Behaviour* behaviour;
    int order;
    int64_t sequence;
  };

  void Enable(Component* c);
  // Wakes, or enables again, the components of those objects that are active in the hierarchy.
  void WakeOrEnable(const std::vector<Ref<GameObject>>& objects);
  void Disable(Component* c);
  void ForgetBehaviour(Component* c);
  void MergePending();
  template <class F>
  void ForEachBehaviour(F&& fn);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void ReleaseObject(GameObject* go);
  void FreeGraveyard();

  std::string _name;
  int _buildIndex;
  std::vector<std::unique_ptr<GameObject>> _owned;
  std::vector<Transform*> _roots;
  std::vector<Entry> _behaviours;  // sorted by (order, sequence)
  std::vector<Entry> _pending;     // added while the list was being walked
  std::vector<Ref<Object>> _destroyQueue;
  std::vector<std::unique_ptr<Component>> _graveyardComponents;
  std::vector<std::unique_ptr<GameObject>> _graveyardObjects;
  int _walking = 0;
  bool _needsCompact = false;
  int _constructionDepth = 0;
  // Objects given components or activated inside the current outermost scope: its end wakes them.
  std::vector<Ref<GameObject>> _built;
  bool _destroyingAll = false;
};

// Holds waking back while a hierarchy is built; the outermost scope's end wakes what was built.
class ConstructionScope {
 public:
  explicit ConstructionScope(Scene& scene) : _scene(scene) { _scene.BeginConstruction(); }
  ~ConstructionScope() { _scene.EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;

 private:
  Scene& _scene;
};

// Destroys an object or a component at the end of the frame; it reads as destroyed from then on.
void Destroy(Object* obj);
template <class T>
void Destroy(const Ref<T>& ref) {
  if (T* p = ref.get()) Destroy(AsObject(p));
}
// Destroys at once. Use it only where the end of the frame is too late.
void DestroyImmediate(Object* obj);

// ---------------------------------------------------------------------------------------------

template <class TTransform>
GameObject* Scene::CreateGameObjectWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this, std::make_unique<TTransform>(), TypeIdOf<TTransform>()));
  GameObject* raw = go.get();
  raw->_ownerIndex = _owned.size();
  _owned.push_back(std::move(go));
  _roots.push_back(raw->transform());
  if (parent) raw->transform()->SetParent(parent, false);
  raw->RefreshActiveInHierarchy();
  return raw;
}

template <class F>
void Scene::ForEachObject(F&& fn, bool includeInactive) const {
  std::vector<Transform*> roots = _roots;
  for (Transform* r : roots) r->gameObject()->ForEachInHierarchy(fn, includeInactive);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Transform* r : _roots)
    if (T* t = r->gameObject()->template FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Transform* r : _roots) r->gameObject()->CollectInChildren(out, includeInactive);
  return out;
}

}  // namespace engine
