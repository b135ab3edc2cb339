/*
 * Copies its settings into the material each frame, after a check that guards the pointers and
 * uses _warned to log only once.
 */
#include "framework/devtools/RoundMesh.h"

#include "framework/devtools/ShaderDriverSupport.h"

namespace Template {

void RoundMesh::Update() {
  if (!ShaderDriverSupport::Ready(Center, Material, name(), _warned)) return;
  const auto& ids = ShaderDriverSupport::Ids();
  Material->SetVector(ids.center, engine::Vector4(Center->localPosition(), 0));
  Material->SetVector(ids.direction, engine::Vector4(Direction, 0));
  Material->SetFloat(ids.power, Power);
}

}  // namespace Template
