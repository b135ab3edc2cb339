/*
 * Returns one shared, mutable LaunchOptions, built on the first call.
 */
#include "engine/platform/Launch.h"

namespace engine {

LaunchOptions& Launch() {
  static LaunchOptions options;
  return options;
}

}  // namespace engine
