#pragma once
// The provider of named events: "level_start" and "level_finish" with their parameters, each
// followed by a send of the buffer.

#include "framework/analytics/IAnalytics.h"

namespace Template {

class AnalyticsService;

class QuillonAnalytics : public IAnalytics {
 public:
  // The running engine's service by default; with none, every call does nothing.
  explicit QuillonAnalytics(AnalyticsService* service = nullptr);

  void CustomEvent(const std::string& id) override;
  void LevelStart(int index) override;
  void LevelFinish(int index, int totalSeconds) override;
  void FailLevel(int level, int totalSeconds) override;
  void Restart(int level, int totalSeconds) override;

 private:
  AnalyticsService* _service;
};

}  // namespace Template
