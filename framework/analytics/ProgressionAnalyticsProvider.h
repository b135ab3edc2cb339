#pragma once
// The provider of progression events, named by the level number in four digits ("0007"), and of
// design events. Its service is set up by the first provider of the process.

#include "framework/analytics/IAnalytics.h"

namespace Template {

class AnalyticsService;

class ProgressionAnalyticsProvider : public IAnalytics {
 public:
  explicit ProgressionAnalyticsProvider(AnalyticsService* service = nullptr);

  void CustomEvent(const std::string& id) override;
  void LevelStart(int index) override;
  void LevelFinish(int index, int totalSeconds) override;
  void FailLevel(int level, int totalSeconds) override;
  void Restart(int level, int totalSeconds) override;

  // "0000": decimal, at least four digits (7 gives 0007, 12345 gives 12345).
  static std::string LevelName(int level);
  static bool WasInit() { return _wasInit; }
  // Forgets the one-time set-up, so the next provider does it again (a new process, in effect).
  static void ResetProcessState() { _wasInit = false; }

 private:
  static bool _wasInit;
  AnalyticsService* _service;
};

}  // namespace Template
