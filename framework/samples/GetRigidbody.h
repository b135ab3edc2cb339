#pragma once

#include "engine/physics/Rigidbody.h"
#include "framework/di/Injected.h"

namespace Template {

// Injection from its own object: names, once, the object whose rigid body it was given.
class GetRigidbody : public Injected<GetRigidbody> {
 public:
  static void Declare(Declarer<GetRigidbody>& d) { d.Get<&GetRigidbody::_rigidbody>(); }

 protected:
  void OnSyncStart() override;

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace Template
