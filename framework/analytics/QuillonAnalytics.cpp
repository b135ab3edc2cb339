/*
 * Adds each level or custom event to the service's named sink and sends it at once, so no event
 * waits in the buffer for a later one. The service may be null even after the fallback to the
 * current one, hence the check before each use.
 */
#include "framework/analytics/QuillonAnalytics.h"

#include "framework/analytics/AnalyticsService.h"

namespace Template {
namespace {

void Finish(AnalyticsService* service, int level, const char* result, int seconds) {
  if (!service) return;
  AnalyticsSink& sink = service->Named();
  sink.Add("level_finish", {{"level_number", level}, {"result", std::string(result)}, {"time", seconds}});
  sink.Send();
}

}  // namespace

QuillonAnalytics::QuillonAnalytics(AnalyticsService* service)
    : _service(service ? service : AnalyticsService::Current()) {}

void QuillonAnalytics::CustomEvent(const std::string& id) {
  if (!_service) return;
  // The id itself becomes the event name, with empty params.
  _service->Named().Add(id);
  _service->Named().Send();
}

void QuillonAnalytics::LevelStart(int index) {
  if (!_service) return;
  _service->Named().Add("level_start", {{"level_number", index}});
  _service->Named().Send();
}

void QuillonAnalytics::LevelFinish(int index, int totalSeconds) { Finish(_service, index, "complete", totalSeconds); }
void QuillonAnalytics::FailLevel(int level, int totalSeconds) { Finish(_service, level, "fail", totalSeconds); }
// A restart is reported as a failed level.
void QuillonAnalytics::Restart(int level, int totalSeconds) { Finish(_service, level, "fail", totalSeconds); }

}  // namespace Template
