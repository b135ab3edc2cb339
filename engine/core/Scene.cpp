/*
 * Takes components through waking, enabling, the frame steps and destruction. Waking puts a
 * behaviour into a list sorted by execution order, then sequence; the Run steps walk that list,
 * and behaviours woken during a walk wait in a pending list until the outermost walk ends. Destroy
 * only queues its object: FlushDestroys later runs the callbacks, moves the dead to graveyards and
 * frees them if no walk is under way. Callbacks may change the scene at nearly every step, hence
 * the weak handles and the repeated checks of flags.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// A failing step is logged with its trace and the frame goes on, as a shipped game must.
template <class F>
void Guarded(const char* step, const Component* c, F&& fn) {
  try {
    fn();
  } catch (...) {
    Log::Exception(std::current_exception(), std::string(step) + " of a component on '" + c->name() + "'");
  }
}

Scene* SceneOf(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) return go->scene();
  if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject()->scene();
  return nullptr;
}

}  // namespace

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  return CreateGameObjectWith<Transform>(std::move(name), parent);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (Transform* t : _roots) out.push_back(t->gameObject());
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (!found && go.name() == name) found = &go;
  });
  return found;
}

// Returns _roots.size() for a transform that is not among the roots; HierarchyPath tests for that.
size_t Scene::RootIndex(const Transform* t) const {
  auto it = std::find(_roots.begin(), _roots.end(), t);
  return static_cast<size_t>(it - _roots.begin());
}

// Lists sibling places from the root down: the third child of the second root gives {1, 2}. The
// climb collects them leaf first, hence the reverse. False means the topmost ancestor is not a
// root of this scene.
bool Scene::HierarchyPath(const Transform* t, std::vector<size_t>& path) const {
  path.clear();
  for (; t->parent(); t = t->parent()) path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
  const size_t root = RootIndex(t);
  if (root >= _roots.size()) return false;
  path.push_back(root);
  std::reverse(path.begin(), path.end());
  return true;
}

// The index counts places once the transform is taken out: moving A of {A, B, C} to 1 gives {B, A,
// C}. An index past the end puts it last.
void Scene::MoveRoot(Transform* t, size_t index) {
  _roots.erase(std::remove(_roots.begin(), _roots.end(), t), _roots.end());
  index = std::min(index, _roots.size());
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), t);
}

// ---- waking and activation --------------------------------------------------------------------

void Scene::Wake(Component* c) {
  if (c->_awoken || c->_destroyed) return;
  // Set before Awake is called, so an activation triggered from inside Awake cannot wake the
  // component a second time.
  c->_awoken = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    Entry e{b, b->ExecutionOrder(), c->_sequence};
    // A walk goes by index, so inserting now would shift entries under it and could run one twice.
    // MergePending takes the newcomer in afterwards.
    if (_walking > 0) {
      _pending.push_back(e);
    } else {
      auto at = std::upper_bound(_behaviours.begin(), _behaviours.end(), e, [](const Entry& a, const Entry& b2) {
        return a.order != b2.order ? a.order < b2.order : a.sequence < b2.sequence;
      });
      _behaviours.insert(at, e);
    }
  }
  Guarded("Awake", c, [c] { c->Awake(); });
  // Awake may have destroyed, disabled or deactivated the component, or already got it enabled by
  // switching its object off and on, so everything is checked again. A disabled component still
  // gets its Awake, just not OnEnable.
  if (!c->_destroyed && c->_enabled && !c->_live && c->gameObject()->activeInHierarchy()) Enable(c);
}

void Scene::Enable(Component* c) {
  // The flag goes up before the callback, so an OnEnable that switches its own component off is
  // seen as live and gets its matching OnDisable.
  c->_live = true;
  Guarded("OnEnable", c, [c] { c->OnEnable(); });
}

void Scene::Disable(Component* c) {
  c->_live = false;
  Guarded("OnDisable", c, [c] { c->OnDisable(); });
}

void Scene::OnComponentAdded(Component* c) {
  if (_destroyingAll) return;
  // Only the owner is noted while building. An object given several components is listed several
  // times, which EndConstruction folds into one.
  if (IsConstructing()) {
    _built.emplace_back(c->gameObject());
    return;
  }
  if (c->gameObject()->activeInHierarchy()) Wake(c);
}

void Scene::OnComponentEnabledChanged(Component* c) {
  // A component not yet woken needs nothing here, because Wake reads _enabled itself when its turn
  // comes.
  if (!c->_awoken || c->_destroyed) return;
  bool shouldBeLive = c->_enabled && c->gameObject()->activeInHierarchy();
  if (shouldBeLive && !c->_live) Enable(c);
  if (!shouldBeLive && c->_live) Disable(c);
}

void Scene::OnBecameActive(GameObject* go) {
  if (_destroyingAll) return;
  std::vector<Ref<GameObject>> objects;
  go->ForEachInHierarchy([&](GameObject& o) { objects.emplace_back(&o); }, false);
  if (IsConstructing()) {
    _built.insert(_built.end(), objects.begin(), objects.end());
    return;
  }
  WakeOrEnable(objects);
}

void Scene::WakeOrEnable(const std::vector<Ref<GameObject>>& objects) {
  // Handles and re-checks throughout: any step may create, destroy or deactivate what follows.
  for (auto& ref : objects) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    // Copied as handles, because an Awake that adds a component can reallocate the object's own
    // list.
    for (auto& c : o->_components) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.get();
      if (!c || c->_destroyed || !o->activeInHierarchy()) continue;
      if (!c->_awoken) {
        Wake(c);
      } else if (c->_enabled && !c->_live) {
        Enable(c);
      }
    }
  }
}

void Scene::OnBecameInactive(GameObject* go) {
  std::vector<Ref<GameObject>> objects;
  // Inactive objects are included: the flags have already been refreshed by now, so a walk that
  // left them out would miss the very objects that were switched off.
  go->ForEachInHierarchy([&](GameObject& o) { objects.emplace_back(&o); }, true);
  RoutineScheduler* routines = Engine::Exists() ? &Engine::Current().routines() : nullptr;
  for (auto& ref : objects) {
    GameObject* o = ref.get();
    // An OnDisable earlier in this loop may have switched the object on again; it is then left
    // running.
    if (!o || o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->_components) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.get();
      if (!c) continue;
      if (c->_live) Disable(c);
      // Done for behaviours that were not live too. Merely disabling a component goes through
      // OnComponentEnabledChanged, which does not stop its routines.
      if (routines && c->IsBehaviour()) routines->StopAll(static_cast<Behaviour*>(c));
    }
  }
}

void Scene::OnParentChanged(Transform* t, Transform* oldParent) {
  if (!oldParent) _roots.erase(std::remove(_roots.begin(), _roots.end(), t), _roots.end());
  if (!t->parent()) _roots.push_back(t);
  GameObject* go = t->gameObject();
  // Callbacks follow only from a change of the effective state: moving between two active parents
  // disables and enables nothing.
  bool was = go->activeInHierarchy();
  go->RefreshActiveInHierarchy();
  if (!was && go->activeInHierarchy()) OnBecameActive(go);
  if (was && !go->activeInHierarchy()) OnBecameInactive(go);
}

void Scene::EndConstruction() {
  // Scopes nest, and only the one that brings the depth back to 0 does the waking.
  if (--_constructionDepth > 0) return;
  // Wake, in hierarchy order, what this scope built or activated. Objects of an enclosing wake
  // that is still under way (a scene load whose step instantiates) are left to that wake, so
  // what a step makes wakes right after the step's own component, not after the whole scene.
  std::vector<Ref<GameObject>> built;
  // Taken out first, so that scopes opened by the callbacks below gather into an empty list of
  // their own.
  built.swap(_built);
  if (built.empty()) return;
  std::unordered_set<const GameObject*> marked;
  for (const Ref<GameObject>& ref : built)
    if (const GameObject* o = ref.get()) marked.insert(o);
  // The hierarchy order of the marked objects, without walking the whole scene: the topmost
  // marked objects (none marked above them) head disjoint subtrees, which a walk from the roots
  // meets in the order of their paths of sibling places; each subtree is walked as that walk
  // would walk it (inactive parts left out).
  std::vector<std::pair<std::vector<size_t>, GameObject*>> tops;
  std::unordered_set<const GameObject*> listed;
  for (const Ref<GameObject>& ref : built) {
    GameObject* o = ref.get();
    if (!o || !listed.insert(o).second) continue;  // once, however often it was built
    bool top = true;
    for (const Transform* up = o->transform()->parent(); up && top; up = up->parent())
      top = !marked.contains(up->gameObject());
    if (!top) continue;
    std::vector<size_t> path;
    if (!HierarchyPath(o->transform(), path)) continue;  // the walk would not meet it
    tops.emplace_back(std::move(path), o);
  }
  // Paths compare place by place: {0, 2} comes before {0, 10}, and that before {1}.
  std::sort(tops.begin(), tops.end());
  std::vector<Ref<GameObject>> objects;
  for (auto& [path, top] : tops) {
    top->ForEachInHierarchy(
        [&](GameObject& o) {
          if (marked.contains(&o)) objects.emplace_back(&o);
        },
        false);
  }
  WakeOrEnable(objects);
}

// ---- frame steps ------------------------------------------------------------------------------

void Scene::MergePending() {
  // Callers make sure that _walking is 0, since both the compaction and the merge move entries
  // that a walk reaches by index.
  if (_needsCompact) {
    std::erase_if(_behaviours, [](const Entry& e) { return e.behaviour == nullptr; });
    _needsCompact = false;
  }
  if (_pending.empty()) return;
  auto less = [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  };
  std::erase_if(_pending, [](const Entry& e) { return e.behaviour == nullptr; });
  std::sort(_pending.begin(), _pending.end(), less);
  size_t mid = _behaviours.size();
  _behaviours.insert(_behaviours.end(), _pending.begin(), _pending.end());
  // Both halves are sorted by now, so one merge is enough: orders {0, 5} and {-1, 5} become {-1,
  // 0, 5, 5}, the two fives placed by sequence.
  std::inplace_merge(_behaviours.begin(), _behaviours.begin() + static_cast<std::ptrdiff_t>(mid), _behaviours.end(), less);
  _pending.clear();
}

// Visits the behaviours listed when the walk begins. A nested walk only raises the count, so
// merging waits for the outermost one, and entries forgotten on the way read null and are skipped.
// The callable must not throw, or the count would stay raised; the Run steps wrap their calls in
// Guarded for this.
template <class F>
void Scene::ForEachBehaviour(F&& fn) {
  if (_walking == 0) MergePending();
  ++_walking;
  size_t n = _behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = _behaviours[i].behaviour;
    if (b) fn(b);
  }
  --_walking;
  if (_walking == 0) MergePending();
}

// Empties the entry instead of erasing it, so the indices of a running walk stay valid. Pending
// entries need no flag, as MergePending sweeps that list whenever it holds something.
void Scene::ForgetBehaviour(Component* c) {
  for (auto& e : _behaviours)
    if (e.behaviour == c) {
      e.behaviour = nullptr;
      _needsCompact = true;
    }
  for (auto& e : _pending)
    if (e.behaviour == c) e.behaviour = nullptr;
}

void Scene::RunStarts() {
  ForEachBehaviour([](Behaviour* b) {
    if (!b->_live || b->_started) return;
    // Marked before the call, so a Start that throws is not repeated next frame. A behaviour that
    // is not live stays unmarked and is offered again at the next RunStarts.
    b->_started = true;
    Guarded("Start", b, [b] { b->Start(); });
  });
}

void Scene::RunUpdates() {
  ForEachBehaviour([](Behaviour* b) {
    // A behaviour woken in mid-frame gets no Update until RunStarts has reached it.
    if (b->_live && b->_started) Guarded("Update", b, [b] { b->Update(); });
  });
}

void Scene::RunLateUpdates() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->_live && b->_started) Guarded("LateUpdate", b, [b] { b->LateUpdate(); });
  });
}

void Scene::RunFixedUpdates() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->_live && b->_started) Guarded("FixedUpdate", b, [b] { b->FixedUpdate(); });
  });
}

// ---- destruction ------------------------------------------------------------------------------

void Destroy(Object* obj) {
  if (!obj) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroying a transform alone is not possible; destroy its game object instead");
    return;
  }
  if (Scene* s = SceneOf(obj)) s->RequestDestroy(obj);
}

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroying a transform alone is not possible; destroy its game object instead");
    return;
  }
  Scene* s = SceneOf(obj);
  if (!s) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    s->DestroyNow(go);
  } else {
    // The cast holds because SceneOf gives null for anything that is neither a game object nor a
    // component.
    s->DestroyNow(static_cast<Component*>(obj));
  }
}

void Scene::RequestDestroy(Object* obj) {
  // A repeated request neither queues the object again nor bumps the epoch.
  if (obj->_destroyRequested) return;
  obj->_destroyRequested = true;
  ++Object::s_destroyRequestEpoch;
  _destroyQueue.emplace_back(obj);
}

void Scene::FlushDestroys() {
  // An OnDestroy may ask for more destruction; that lands in the emptied queue and is handled in
  // this same flush.
  while (!_destroyQueue.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(_destroyQueue);
    for (auto& ref : batch) {
      Object* obj = ref.get();
      // Gone already, for example a component whose game object came earlier in the batch.
      if (!obj) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyNow(c);
      }
    }
  }
  // Inside a walk the memory is kept, since a method of one of the dead may still be on the stack.
  if (_walking == 0) FreeGraveyard();
}

void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void Scene::DestroyNow(Component* c) {
  if (c->_destroyed || dynamic_cast<Transform*>(c)) return;
  RoutineScheduler* routines = Engine::Exists() ? &Engine::Current().routines() : nullptr;
  // Disabled before being marked, so OnDisable comes ahead of OnDestroy. The mark then makes a
  // nested DestroyNow from OnDestroy return at once.
  if (c->_live) Disable(c);
  c->_destroyed = true;
  if (routines && c->IsBehaviour()) routines->StopAll(static_cast<Behaviour*>(c));
  ForgetBehaviour(c);
  if (c->_awoken) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
  GameObject* go = c->gameObject();
  // Looked up only after the callbacks, which may have changed the list.
  auto it = std::find_if(go->_components.begin(), go->_components.end(), [c](const auto& p) { return p.get() == c; });
  if (it != go->_components.end()) {
    // Freed at the end of the flush, so a caller further up the stack never runs on freed memory;
    // handles read as empty from now on.
    c->_life->object = nullptr;
    _graveyardComponents.push_back(std::move(*it));
    go->_components.erase(it);
  }
}

void Scene::DestroyNow(GameObject* go) {
  if (go->_beingDestroyed) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  // The whole subtree is marked before any callback runs, so a callback that destroys a child of
  // it finds the work already under way.
  for (GameObject* o : subtree) o->_beingDestroyed = true;
  RoutineScheduler* routines = Engine::Exists() ? &Engine::Current().routines() : nullptr;

  // OnDisable for what was running, then OnDestroy for what was woken, in hierarchy order.
  for (GameObject* o : subtree) {
    // Goes by index and rereads the size, because a callback may add components and the growing
    // vector would invalidate iterators.
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (c->_live) Disable(c);
    }
  }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (c->_destroyed) continue;
      c->_destroyed = true;
      if (routines && c->IsBehaviour()) routines->StopAll(static_cast<Behaviour*>(c));
      ForgetBehaviour(c);
      if (c->_awoken && !dynamic_cast<Transform*>(c)) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  }

  // OnDestroy may have added children; they go with their parent.
  subtree.clear();
  CollectSubtree(go, subtree);
  Transform* t = go->transform();
  if (t->parent()) {
    t->Detach();
  } else {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), t), _roots.end());
  }
  // Backwards through a parent-first list, so children are released before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    // Objects added by an OnDestroy did not pass through the loop above, so their components are
    // marked here.
    for (auto& c : o->_components) c->_destroyed = true;
    o->transform()->_children.clear();
    ReleaseObject(o);
  }
}

void Scene::ReleaseObject(GameObject* go) {
  size_t i = go->_ownerIndex;
  go->_life->object = nullptr;
  for (auto& c : go->_components) c->_life->object = nullptr;
  _graveyardObjects.push_back(std::move(_owned[i]));
  // Fills the gap with the last owned object, whose stored index must follow: with 5 owned and i =
  // 1, the one at 4 moves to 1. When the released object is itself the last, its slot is already
  // empty and must not be read.
  if (i + 1 != _owned.size()) {
    _owned[i] = std::move(_owned.back());
    _owned[i]->_ownerIndex = i;
  }
  _owned.pop_back();
}

void Scene::FreeGraveyard() {
  // Loose components first: they may still point at an object of the other list.
  _graveyardComponents.clear();
  _graveyardObjects.clear();
}

void Scene::DestroyAll() {
  // While this is set, OnComponentAdded and OnBecameActive return at once, so what a callback adds
  // or activates during the teardown is not woken through them.
  _destroyingAll = true;
  _destroyQueue.clear();
  while (!_roots.empty()) DestroyNow(_roots.front()->gameObject());
  _behaviours.clear();
  _pending.clear();
  FreeGraveyard();
  _destroyingAll = false;
}

}  // namespace engine
