#pragma once
// Feeds the "RoundMesh" shader's bend each frame: "_Center" := Center's local position (w 0),
// "_Direction" := Direction (w 0), "_Power" := Power. The material is changed in place, so
// every renderer sharing it bends alike. Without a Center or a Material it does nothing (and
// says so once).

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace Template {

class RoundMesh : public engine::Behaviour {
 public:
  // All set in the scene.
  engine::Ref<engine::Transform> Center;
  std::shared_ptr<engine::Material> Material;
  float Power = 0.0f;
  engine::Vector3 Direction;

 protected:
  void Update() override;

 private:
  bool _warned = false;
};

}  // namespace Template
