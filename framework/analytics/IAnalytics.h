#pragma once
// One analytics provider behind the level events. `index` and `level` are the level number the
// player sees; `totalSeconds` the whole seconds spent in the level.

#include <string>

namespace Template {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void CustomEvent(const std::string& id) = 0;
  virtual void LevelStart(int index) = 0;
  virtual void LevelFinish(int index, int totalSeconds) = 0;
  virtual void FailLevel(int level, int totalSeconds) = 0;
  virtual void Restart(int level, int totalSeconds) = 0;
};

}  // namespace Template
