#pragma once
// Scales a screen canvas from a reference resolution, so layouts made for 1080 x 1920 keep
// their proportions on any screen. The scale factor is
//   exp(lerp(ln(w / refW), ln(h / refH), matchWidthOrHeight))
// a blend in log space: 0 keeps the reference width across the screen, 1 the height. The
// default 0.5 suits a portrait game shown on phones of different shapes and on desktop
// windows: neither axis is cut off badly when the aspect differs from 9:16.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  // The factor for a screen of that size.
  float ScaleFor(Vector2 screenSize) const;
  // Sets the factor on the canvas of this object.
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
};

}  // namespace engine::ui
