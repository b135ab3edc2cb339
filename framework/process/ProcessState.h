#pragma once
// The framework's process-wide statics survive scene loads (the container's instance, the UI
// state and its switch, the money and its handlers, the pools, the ad provider, the analytics
// set-up and post address, the progression's clock). This puts every one of them back as it was
// at process start: the one call a test makes before and after a case (the game's own reset
// calls it first).

namespace Template {

void ResetProcessState();

}  // namespace Template
