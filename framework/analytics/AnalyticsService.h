#pragma once
// The two analytics services the providers speak to, made once per engine run (a Subsystem, so
// the workers are drained and joined when the engine goes):
//   Named()        named events with parameters, sent when asked ("send the buffer")
//   Progression()  progression events (start, complete, fail with a name) and design events;
//                  it has no send of its own, so each event goes to its worker at once
// Each writes its own file of JSON lines in the profile folder, under "analytics/"; with
// a post address set by the program before the service is made (`SetPostAddress`: the launch
// flag `--analytics-url`, http or https), both also POST their lines there. Every line carries the run's session id.
//
//   Template::AnalyticsService::Current().Named().Add("level_start", {{"level_number", 1}});

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "framework/analytics/AnalyticsSink.h"

namespace Template {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsService : public engine::Subsystem {
 public:
  static constexpr const char* NamedFile = "analytics/events.jsonl";
  static constexpr const char* ProgressionFile = "analytics/progression.jsonl";

  AnalyticsService();
  ~AnalyticsService() override;

  // The address every service made from now on posts to (empty: none). A process setting: the
  // program sets it from its command line before the engine runs.
  static void SetPostAddress(std::string url);
  static const std::string& PostAddress();

  // The running engine's service (made on first use); null without an engine.
  static AnalyticsService* Current();

  AnalyticsSink& Named();
  AnalyticsSink& Progression();

  // The progression service's one-time set-up; counted, so a second one shows.
  void InitializeProgression() { ++_progressionInits; }
  int progressionInitCount() const { return _progressionInits; }
  void ProgressionEvent(ProgressionStatus status, std::string_view name);
  void DesignEvent(std::string_view name);

  const std::string& sessionId() const { return _sessionId; }
  // The address both streams post to; empty when none (or a refused one) was given.
  const std::string& endpoint() const { return _endpoint; }

 private:
  std::unique_ptr<AnalyticsSink> Make(std::string stream, const char* file);

  std::string _sessionId;
  std::string _endpoint;
  std::filesystem::path _profile;
  std::chrono::steady_clock::time_point _epoch;
  std::unique_ptr<AnalyticsSink> _named;
  std::unique_ptr<AnalyticsSink> _progression;
  int _progressionInits = 0;
};

}  // namespace Template
