/*
 * Keeps the run's shadow and vsync choices in file-level variables that static accessors read and
 * write; out-of-range numbers are clamped, not refused.
 */
#include "engine/platform/QualitySettings.h"

namespace engine {
namespace {
ShadowQuality g_shadows = ShadowQuality::All;
float g_shadowDistance = 60.0f;
int g_vSyncCount = 1;
}  // namespace

ShadowQuality QualitySettings::shadows() { return g_shadows; }
void QualitySettings::SetShadows(ShadowQuality quality) { g_shadows = quality; }
float QualitySettings::shadowDistance() { return g_shadowDistance; }
// NaN also ends up as 0, because comparing it is false.
void QualitySettings::SetShadowDistance(float distance) { g_shadowDistance = distance > 0.0f ? distance : 0.0f; }
int QualitySettings::vSyncCount() { return g_vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { g_vSyncCount = count < 0 ? 0 : (count > 4 ? 4 : count); }
// Repeats the initialisers above, so change both together.
void QualitySettings::Reset() {
  g_shadows = ShadowQuality::All;
  g_shadowDistance = 60.0f;
  g_vSyncCount = 1;
}

}  // namespace engine
