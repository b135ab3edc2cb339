#pragma once

#include "engine/render/Camera.h"
#include "framework/di/SingleMono.h"

namespace Template {

// A scene singleton that holds the scene camera, found on its own object.
class CameraHandler : public Injected<CameraHandler, SingleMono> {
 public:
  static void Declare(Declarer<CameraHandler>& d) { d.Get<&CameraHandler::Camera>(); }

  engine::Ref<engine::Camera> Camera;
};

}  // namespace Template
