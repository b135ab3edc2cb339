#pragma once

namespace Template {

// Told by a MissingDetector how long the wall clock ran between two of its updates, when that
// was more than a second (the app was in the background, or not running).
class IMissingHandler {
 public:
  virtual ~IMissingHandler() = default;
  virtual void OnMissing(double secondMissing) = 0;
};

}  // namespace Template
