/*
 * Works out a scale factor from the pixel rectangle of the canvas on the same object and stores it
 * there, unless that canvas is nested or in world space.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // The logarithms below need positive ratios.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float lw = std::log(screen.x / referenceResolution.x);
  float lh = std::log(screen.y / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // A 1080 x 2400 screen against 1080 x 1920 gives lw = 0 and lh = ln 1.25, so a match of 0.5
  // yields the square root of 1.25, about 1.118.
  return std::exp(lw + (lh - lw) * m);
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
  Rect px = canvas->pixelRect();
  canvas->SetScaleFactor(ScaleFor({px.width, px.height}));
}

}  // namespace engine::ui
