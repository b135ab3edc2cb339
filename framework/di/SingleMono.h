#pragma once

#include "framework/di/Injected.h"

namespace Template {

// A scene singleton: every active SingleMono in the scene when the container initialises becomes
// an `In` candidate. It must not sit on the system object (use a plain component there).
class SingleMono : public Injected<SingleMono, InjectedMono> {
 protected:
  SingleMono() = default;
};

}  // namespace Template
