#pragma once

#include "engine/ui/Canvas.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectedMono.h"

namespace Template {

// Hands the scene camera to the canvas on its own object: a camera-space canvas renders with it.
class InjectCameraInCanvas : public Injected<InjectCameraInCanvas, InjectedMono> {
 public:
  static void Declare(Declarer<InjectCameraInCanvas>& d) {
    d.In<&InjectCameraInCanvas::_cameraHandler>().Get<&InjectCameraInCanvas::_canvas>();
  }

  engine::Ref<CameraHandler> _cameraHandler;
  engine::Ref<engine::ui::Canvas> _canvas;

 protected:
  void OnSyncStart() override;
};

}  // namespace Template
