#include "engine/platform/QualitySettings.h"

namespace engine {
namespace {
ShadowQuality g_shadows = ShadowQuality::All;
}

ShadowQuality QualitySettings::shadows() { return g_shadows; }
void QualitySettings::SetShadows(ShadowQuality quality) { g_shadows = quality; }

}  // namespace engine
