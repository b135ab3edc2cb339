#pragma once

#include <typeinfo>

#include "engine/core/Object.h"
#include "framework/di/IsInterface.h"

namespace Template {

// One entry of the container's `In` candidate list: a component or the container's bus, held
// weakly (a candidate destroyed later reads as empty and is never handed out), with its own
// class recorded once.
class InjectionCandidate {
 public:
  explicit InjectionCandidate(engine::Object* obj) : _ref(obj), _type(obj ? &typeid(*obj) : nullptr) {}

  engine::Object* get() const { return _ref.get(); }
  const std::type_info* type() const { return _type; }

  // The candidate as a T under the `In` rule (IsInterface.h): an interface T it implements, or a
  // class T that is exactly its own class. Null otherwise, and once it has been destroyed.
  template <class T>
  T* As() const {
    engine::Object* obj = _ref.get();
    if (!obj) return nullptr;
    if constexpr (IsInterface<T>) {
      return dynamic_cast<T*>(obj);
    } else {
      static_assert(std::is_base_of_v<engine::Object, T>,
                    "an In target is an engine object class or an interface (see IsInterface.h)");
      return *_type == typeid(T) ? static_cast<T*>(obj) : nullptr;
    }
  }

 private:
  engine::Ref<engine::Object> _ref;
  const std::type_info* _type;
};

}  // namespace Template
