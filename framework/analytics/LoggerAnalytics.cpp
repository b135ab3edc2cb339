/*
 * Turns level events into info log lines; finish, failure and restart share one formatter, while a
 * level start logs nothing.
 */
#include "framework/analytics/LoggerAnalytics.h"

#include "engine/platform/Log.h"

namespace Template {
namespace {

// The arguments "Restart", 3 and 42 give the text "Restart_3: 42 seconds" between the colour tags.
void Line(const char* what, int level, int seconds) {
  engine::Log::Info("<color=red>" + std::string(what) + "_" + std::to_string(level) + ": " + std::to_string(seconds) +
                    " seconds</color>");
}

}  // namespace

void LoggerAnalytics::CustomEvent(const std::string& id) { engine::Log::Info("<color=red>Custom_" + id + "</color>"); }
void LoggerAnalytics::LevelStart(int) {}
void LoggerAnalytics::LevelFinish(int index, int totalSeconds) { Line("LevelFinish", index, totalSeconds); }
void LoggerAnalytics::FailLevel(int level, int totalSeconds) { Line("FailLevel", level, totalSeconds); }
void LoggerAnalytics::Restart(int level, int totalSeconds) { Line("Restart", level, totalSeconds); }

}  // namespace Template
