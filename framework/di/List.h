#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Template {

// The growable-list form of an injection point. The container does not fill lists (it logs an
// error and leaves the field); a field of this type says so in the declaration. Use
// std::vector<engine::Ref<T>> for the array form, which is filled.
template <class T>
class List : public std::vector<engine::Ref<T>> {
 public:
  using std::vector<engine::Ref<T>>::vector;
};

}  // namespace Template
