#pragma once

namespace Template {

// An object that can be parked in a pool: told when it is parked and when it is taken out
// (a scene object typically hides and shows itself).
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void OnEnterPool() = 0;
  virtual void OnExitPool() = 0;
};

}  // namespace Template
