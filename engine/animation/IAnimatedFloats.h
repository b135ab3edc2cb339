#pragma once

#include <string_view>

namespace engine {

// A component whose floats a curve animation may drive, by name ("alpha", "currentRange"). The
// pointer is to the component's own field: it is bound once and written every frame while the
// component lives. Null for a name it does not have.
class IAnimatedFloats {
 public:
  virtual ~IAnimatedFloats() = default;
  virtual float* AnimatedFloat(std::string_view name) = 0;
};

}  // namespace engine
