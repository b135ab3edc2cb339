/*
 * Logs the name of the object that carries the injected body, or a warning with its own name
 * without one.
 */
#include "framework/samples/GetRigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Template {

void GetRigidbody::OnSyncStart() {
  if (engine::Rigidbody* body = _rigidbody.get()) {
    engine::Log::Info(body->gameObject()->name());
  } else {
    engine::Log::Warning("GetRigidbody on '" + name() + "': no rigid body on its object");
  }
}

}  // namespace Template
