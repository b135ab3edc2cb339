/*
 * Keeps one process-wide list of timed lines, which DrawLine fills while drawing is on, readers
 * reach through lines() and ExpireLines prunes.
 */
#include "engine/render/Debug.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
std::vector<Debug::Line> g_lines;
bool g_enabled = false;
bool g_warnedFull = false;
}  // namespace

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
  if (!g_enabled) return;
  if (g_lines.size() >= kMaxLines) {
    if (!g_warnedFull) Log::Warning("Debug: too many debug lines at once; dropping the rest");
    g_warnedFull = true;
    return;
  }
  // A negative duration counts as 0. A line added at time 12.0 with duration 0 expires at 12.0, so
  // the first ExpireLines at 12.0 or later drops it; expiring before drawing would lose it unseen.
  double expires = Time::State().unscaledTime + std::max(duration, 0.0f);
  g_lines.push_back({start, end, color, expires, depthTest});
}

void Debug::DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest) {
  DrawLine(start, start + dir, color, duration, depthTest);
}

bool Debug::drawEnabled() { return g_enabled; }

void Debug::SetDrawEnabled(bool on) {
  g_enabled = on;
  if (!on) ClearLines();
}

const std::vector<Debug::Line>& Debug::lines() { return g_lines; }

void Debug::ExpireLines(double now) {
  std::erase_if(g_lines, [now](const Line& l) { return l.expires <= now; });
  // With room again, the next overflow warns once more.
  if (g_lines.size() < kMaxLines) g_warnedFull = false;
}

void Debug::ClearLines() { g_lines.clear(); }

}  // namespace engine
