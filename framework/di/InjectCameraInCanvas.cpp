#include "framework/di/InjectCameraInCanvas.h"

namespace Template {

void InjectCameraInCanvas::OnSyncStart() {
  // Either may be missing in a scene without a camera singleton or canvas; then there is nothing to hand over.
  if (!_canvas || !_cameraHandler) return;
  _canvas->SetWorldCamera(_cameraHandler->Camera.get());
}

}  // namespace Template
