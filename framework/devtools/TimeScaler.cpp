/*
 * Applies the component's value to the engine's time scale on request.
 */
#include "framework/devtools/TimeScaler.h"

#include "engine/time/Time.h"

namespace Template {

void TimeScaler::OnValueChangedCallback() { engine::Time::SetTimeScale(timeScale); }

}  // namespace Template
