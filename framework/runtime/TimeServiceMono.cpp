/*
 * Passes the engine's frame step to the updaters' pass, which catches what they throw.
 */
#include "framework/runtime/TimeServiceMono.h"

#include "engine/time/Time.h"

namespace Template {

void TimeServiceMono::Update() { _timeService.UpdateFromMono(engine::Time::deltaTime()); }

}  // namespace Template
