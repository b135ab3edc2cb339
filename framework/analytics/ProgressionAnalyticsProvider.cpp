/*
 * Translates level events into progression statuses and design events on a service, leaving out
 * the seconds spent. Without a service, neither given nor current, the event calls do nothing.
 */
#include "framework/analytics/ProgressionAnalyticsProvider.h"

#include <cstdio>

#include "framework/analytics/AnalyticsService.h"

namespace Template {

bool ProgressionAnalyticsProvider::_wasInit = false;

ProgressionAnalyticsProvider::ProgressionAnalyticsProvider(AnalyticsService* service)
    : _service(service ? service : AnalyticsService::Current()) {
  if (!_wasInit) {
    _wasInit = true;
    if (_service) _service->InitializeProgression();
  }
}

std::string ProgressionAnalyticsProvider::LevelName(int level) {
  // Sixteen bytes hold the longest int, a sign and ten digits, with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%04d", level);
  return text;
}

void ProgressionAnalyticsProvider::CustomEvent(const std::string& id) {
  if (_service) _service->DesignEvent(id);
}

void ProgressionAnalyticsProvider::LevelStart(int index) {
  if (_service) _service->ProgressionEvent(ProgressionStatus::Start, LevelName(index));
}

void ProgressionAnalyticsProvider::LevelFinish(int index, int) {
  if (_service) _service->ProgressionEvent(ProgressionStatus::Complete, LevelName(index));
}

void ProgressionAnalyticsProvider::FailLevel(int level, int) {
  if (_service) _service->ProgressionEvent(ProgressionStatus::Fail, LevelName(level));
}

void ProgressionAnalyticsProvider::Restart(int level, int) {
  if (!_service) return;
  // A restart yields two events: for level 7, the design event "Restart_0007" and then a Fail for
  // "0007", so it also counts as a failed attempt.
  _service->DesignEvent("Restart_" + LevelName(level));
  _service->ProgressionEvent(ProgressionStatus::Fail, LevelName(level));
}

}  // namespace Template
