/*
 * Creates two event sinks on first use and offers shortcuts that add a progression or design event
 * and send it at once. The constructor fixes the session id, profile folder, start time and post
 * address, and Make copies them into each sink, so both streams share one session and one clock.
 * The address therefore has to be set before the service is first requested.
 */
#include "framework/analytics/AnalyticsService.h"

#include <cstdio>
#include <random>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace Template {
namespace {

// From the system's entropy, not the game's seeded source: a replayed run is still a new session.
std::string NewSessionId() {
  std::random_device rd;
  // Four 32-bit values of eight hex digits each, zero-padded, make 32 characters plus the
  // terminator.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
  return text;
}

const char* StatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}

// A static inside a function is built on first use, so the setting does not depend on the start-up
// order of other globals.
std::string& PostAddressSetting() {
  static std::string url;
  return url;
}

}  // namespace

void AnalyticsService::SetPostAddress(std::string url) { PostAddressSetting() = std::move(url); }
const std::string& AnalyticsService::PostAddress() { return PostAddressSetting(); }

AnalyticsService::AnalyticsService()
    : _sessionId(NewSessionId()), _profile(engine::Paths::ProfileDir()), _epoch(std::chrono::steady_clock::now()) {
  const std::string& url = PostAddress();
  if (!url.empty()) {
    std::string why;
    // A refused address leaves the endpoint empty, just as if none had been set; the reason goes
    // to the log.
    if (engine::Application::IsOpenableURL(url, &why))
      _endpoint = url;
    else
      engine::Log::Error("analytics: the address '" + url + "' is refused (" + why +
                         "); events are written to the profile folder only");
  }
}

AnalyticsService::~AnalyticsService() = default;

AnalyticsService* AnalyticsService::Current() {
  return engine::Engine::Exists() ? &engine::Engine::Current().Get<AnalyticsService>() : nullptr;
}

std::unique_ptr<AnalyticsSink> AnalyticsService::Make(std::string stream, const char* file) {
  AnalyticsSinkOptions o;
  o.stream = std::move(stream);
  // The file constants include a subfolder, so the path ends up below the profile folder.
  o.file = _profile / file;
  o.sessionId = _sessionId;
  o.epoch = _epoch;
  o.endpoint = _endpoint;
  return std::make_unique<AnalyticsSink>(std::move(o));
}

AnalyticsSink& AnalyticsService::Named() {
  if (!_named) _named = Make("events", NamedFile);
  return *_named;
}

AnalyticsSink& AnalyticsService::Progression() {
  if (!_progression) _progression = Make("progression", ProgressionFile);
  return *_progression;
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, std::string_view name) {
  // The views are copied into strings, so the caller's text need not outlive the call.
  Progression().Add("progression", {{"status", std::string(StatusName(status))}, {"name", std::string(name)}});
  Progression().Send();
}

void AnalyticsService::DesignEvent(std::string_view name) {
  Progression().Add("design", {{"name", std::string(name)}});
  Progression().Send();
}

}  // namespace Template
