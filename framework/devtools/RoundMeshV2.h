#pragma once
// Feeds the "RoundMeshV2" shader's bend each frame: "_Center" := Center's local position (w 0),
// "_Power" := Power, "_Offset" := Offset. The material is changed in place, so every renderer
// sharing it bends alike. Without a Center or a Material it does nothing (and says so once).

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace Template {

class RoundMeshV2 : public engine::Behaviour {
 public:
  // All set in the scene.
  engine::Ref<engine::Transform> Center;
  std::shared_ptr<engine::Material> Material;
  float Power = 0.0f;
  float Offset = 0.0f;

 protected:
  void Update() override;

 private:
  bool _warned = false;
};

}  // namespace Template
