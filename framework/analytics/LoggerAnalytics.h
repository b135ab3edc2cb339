#pragma once
// The provider that only writes log lines (with the console's colour tags in the text).

#include "framework/analytics/IAnalytics.h"

namespace Template {

class LoggerAnalytics : public IAnalytics {
 public:
  void CustomEvent(const std::string& id) override;
  void LevelStart(int index) override;
  void LevelFinish(int index, int totalSeconds) override;
  void FailLevel(int level, int totalSeconds) override;
  void Restart(int level, int totalSeconds) override;
};

}  // namespace Template
