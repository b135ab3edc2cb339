/*
 * Fans level events out to a list of providers, skipping null entries. The three end-of-level
 * methods go through Transition, which lets the first one pass and swallows the rest until OnInit
 * clears the flag. Before OnInit has run there are no providers, so nothing is sent.
 */
#include "framework/analytics/AnalyticsHandler.h"

#include "framework/analytics/QuillonAnalytics.h"

namespace Template {

void AnalyticsHandler::OnInit() {
  _wasSentTransition = false;
  _providers = makeProviders ? makeProviders() : Providers{std::make_shared<QuillonAnalytics>()};
}

void AnalyticsHandler::LevelStart(int index) {
  for (const auto& p : _providers)
    if (p) p->LevelStart(index);
}

template <class F>
void AnalyticsHandler::Transition(F&& call) {
  if (_wasSentTransition) return;
  for (const auto& p : _providers)
    if (p) call(*p);
  // Set even when no provider was there to receive the event, so the one chance is used up either
  // way.
  _wasSentTransition = true;
}

void AnalyticsHandler::LevelFinish(int index, int totalSeconds) {
  Transition([&](IAnalytics& p) { p.LevelFinish(index, totalSeconds); });
}

void AnalyticsHandler::LevelFail(int index, int totalSeconds) {
  Transition([&](IAnalytics& p) { p.FailLevel(index, totalSeconds); });
}

void AnalyticsHandler::Restart(int index, int totalSeconds) {
  Transition([&](IAnalytics& p) { p.Restart(index, totalSeconds); });
}

void AnalyticsHandler::CustomEvent(const std::string&) {}

}  // namespace Template
