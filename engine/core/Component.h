#pragma once
// Components live on a GameObject, which owns them. The engine calls their steps:
//   Awake      once, when the object is first active in the hierarchy after construction
//   OnEnable   each time the component becomes enabled and active in the hierarchy
//   OnDisable  each time it stops being so (also before it is destroyed)
//   OnDestroy  once, when it is destroyed, if it was woken
// Behaviours (Behaviour.h) add Start, Update, LateUpdate, FixedUpdate and routines.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeId.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  GameObject* gameObject() const { return _gameObject; }
  // Kept from when the component was added: an object's transform is its first component for
  // its whole life, so this is one load, not a walk through the object.
  Transform* transform() const { return _transform; }
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  // Enabled, woken, and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return _live; }
  bool IsAwake() const { return _awoken; }
  // Torn down by a destroy: gone from every search, though its memory lives to the flush's end.
  bool IsTornDown() const { return _destroyed; }

  // Engine components (transforms, cameras, colliders, canvases...) answer false; components
  // with behaviour of their own answer true.
  virtual bool IsBehaviour() const { return false; }
  // The number of the component's own class (TypeId.h), recorded when it was added.
  TypeId classId() const { return _classId; }

  // Sugar over gameObject()'s searches.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* _gameObject = nullptr;
  Transform* _transform = nullptr;
  int64_t _sequence = 0;  // creation order, for update order within one execution order
  TypeId _classId = kNoTypeId;
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;  // between OnEnable and OnDisable
  bool _destroyed = false;
};

}  // namespace engine
