#pragma once
// Base of everything a canvas draws: a colour, whether the pointer can hit it, and a mesh in
// the rectangle of its RectTransform. Draw order is hierarchy order within a canvas: later
// siblings and children draw over earlier ones.

#include "engine/animation/IAnimatedFloats.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class UIMeshBuilder;

class Graphic : public Component, public IAnimatedFloats {
 public:
  // "alpha": the colour's alpha, for curve animations.
  float* AnimatedFloat(std::string_view name) override { return name == "alpha" ? &_color.a : nullptr; }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // The colour's alpha alone (fades).
  float alpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }

  RectTransform* rectTransform() const;
  // The root canvas this graphic is drawn on; null outside any canvas.
  Canvas* canvas() const;

  // Appends the mesh in local units of the rectangle. `modulate` multiplies the graphic's own
  // colours (the tint and the canvas groups' alpha); `pixelsPerUnit` is how many screen pixels
  // one local unit covers, 0 when unknown (text picks its atlas by it).
  virtual void Populate(UIMeshBuilder& mesh, Color modulate, float pixelsPerUnit) = 0;
  // Whether a point inside the rectangle (local units) counts as a hit; every point by default.
  // Points outside the rectangle never do.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
    (void)localPoint;
    return true;
  }

  // A multiplier set by the selectable that targets this graphic (a pressed button darkens).
  Color tint() const { return _tint; }
  void SetTint(Color c) { _tint = c; }

 protected:
  Graphic() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color _color = Color::white();
  Color _tint = Color::white();
  bool _raycastTarget = true;
};

}  // namespace engine::ui
