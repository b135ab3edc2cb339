#pragma once
// Base of everything the scene owns, and the weak handle that other objects hold.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and the handles to it. The object clears `object` as it dies, so a handle
// reads as empty from then on; the block itself outlives the object for as long as handles do.
struct LifeBlock {
  Object* object = nullptr;
};

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the run; never reused.
  int64_t GetInstanceID() const { return _instanceId; }
  // True from the moment Destroy was asked for (the object is still there until the frame ends).
  bool IsDestroyRequested() const { return _destroyRequested; }
  // Bumped by every Destroy request of any object, so a service that drops what is going away
  // can skip its search when nothing was asked to go. Never reset.
  static uint64_t destroyRequestEpoch() { return s_destroyRequestEpoch; }
  // Objects alive in the process (made and not yet freed), whatever owns them: a long run
  // compares it across scene loads to find objects that outlive their scene.
  static int64_t liveCount() { return s_liveCount; }
  const std::shared_ptr<LifeBlock>& Life() const { return _life; }

 protected:
  Object();

 private:
  friend class Scene;
  friend class GameObject;
  std::shared_ptr<LifeBlock> _life;
  int64_t _instanceId;
  bool _destroyRequested = false;
  inline static uint64_t s_destroyRequestEpoch = 0;
  inline static int64_t s_liveCount = 0;
};

// A weak handle to an engine object, or to one of its interfaces. Holding one keeps nothing
// alive and never dangles: once the object is destroyed, get() returns null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) { Reset(ptr); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : _life(other.life()), _ptr(other.get()) {}

  T* get() const { return _life && _life->object ? _ptr : nullptr; }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Points at something that has been destroyed since (as opposed to never set).
  bool IsDestroyed() const { return _life && !_life->object; }
  void Reset(T* ptr = nullptr);
  const std::shared_ptr<LifeBlock>& life() const { return _life; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<LifeBlock> _life;
  T* _ptr = nullptr;
};

// The engine object behind a pointer to it or to one of its interfaces; null for anything else.
template <class T>
Object* AsObject(T* ptr) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return ptr;
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<Object*>(ptr);
  } else {
    return nullptr;
  }
}

template <class T>
void Ref<T>::Reset(T* ptr) {
  Object* obj = ptr ? AsObject(ptr) : nullptr;
  if (!obj) {
    _life.reset();
    _ptr = nullptr;
    return;
  }
  // Set again to what it holds (a scan finding the same opponent each frame): no count to move.
  if (_ptr == ptr && _life == obj->Life()) return;
  _life = obj->Life();
  _ptr = ptr;
}

void RefAssertFailed();

template <class T>
T* Ref<T>::operator->() const {
  T* p = get();
  if (!p) RefAssertFailed();
  return p;
}

// Casts a handle to another type of the same object; empty if the object is not one.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  T* p = ref.get();
  if (!p) return {};
  if constexpr (std::is_convertible_v<T*, U*>) {
    return Ref<U>(static_cast<U*>(p));
  } else {
    return Ref<U>(dynamic_cast<U*>(p));
  }
}


}  // namespace engine
