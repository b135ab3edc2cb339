#pragma once
// The framework's demo scene: a system object with the container and its services, injected
// components that talk over the signal bus and use deferred calls, a rewarded-ad request through
// the level-flow services, and the pool sample driven by scripted presses of the space key. It
// logs what happens.

#include "engine/core/Scene.h"

namespace app {

void BuildDemoScene(engine::Scene& scene);

}  // namespace app
