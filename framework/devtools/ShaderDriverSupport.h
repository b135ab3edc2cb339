#pragma once
// What the two shader drivers share: the property ids, looked up once, and the check that the
// scene gave them something to drive.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"

namespace Template::ShaderDriverSupport {

struct PropertyIds {
  int center = engine::Shader::PropertyToID("_Center");
  int direction = engine::Shader::PropertyToID("_Direction");
  int power = engine::Shader::PropertyToID("_Power");
  int offset = engine::Shader::PropertyToID("_Offset");
};

inline const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

// Whether both are set; the first time either is missing, a warning names the driver's object.
inline bool Ready(const engine::Ref<engine::Transform>& center, const std::shared_ptr<engine::Material>& material,
                  const std::string& owner, bool& warned) {
  if (center && material) return true;
  if (!warned) {
    engine::Log::Warning("'" + owner + "' drives no shader: it needs a Center and a Material");
    warned = true;
  }
  return false;
}

}  // namespace Template::ShaderDriverSupport
