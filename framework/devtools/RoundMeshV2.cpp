/*
 * Copies centre, power and offset into the material each frame, once the shared check has found
 * both references set.
 */
#include "framework/devtools/RoundMeshV2.h"

#include "framework/devtools/ShaderDriverSupport.h"

namespace Template {

void RoundMeshV2::Update() {
  if (!ShaderDriverSupport::Ready(Center, Material, name(), _warned)) return;
  const auto& ids = ShaderDriverSupport::Ids();
  Material->SetVector(ids.center, engine::Vector4(Center->localPosition(), 0));
  Material->SetFloat(ids.power, Power);
  Material->SetFloat(ids.offset, Offset);
}

}  // namespace Template
