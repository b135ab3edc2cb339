#pragma once

#include "engine/core/Behaviour.h"
#include "framework/pools/IPoolObject.h"

namespace Template {

// The pool sample's object: hidden while parked, shown when taken out.
class PoolObjectMono : public engine::Behaviour, public IPoolObject {
 public:
  void OnEnterPool() override;
  void OnExitPool() override;
};

}  // namespace Template
