#pragma once

namespace Template {

// A service on the system object that the container initialises once per scene, before any
// injected component of the scene runs its hooks. Services are plain components (not injected).
class IInitSystem {
 public:
  virtual ~IInitSystem() = default;
  virtual void OnInit() = 0;
};

}  // namespace Template
