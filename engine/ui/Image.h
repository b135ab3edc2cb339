#pragma once
// A sprite, or a flat colour, in its rectangle. Simple stretches it; Sliced keeps the sprite's
// borders unstretched (rounded panels); Filled shows the part given by fillAmount, cut
// horizontally, vertically or radially (a clock hand sweeping from the fill origin).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite s) { _sprite = std::move(s); }
  Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int o) { _fillOrigin = o; }
  // 0..1; values outside are clamped when drawn.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float f) { _fillAmount = f; }
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  // Sprite pixels per canvas unit of a sliced image's borders.
  float pixelsPerUnitMultiplier() const { return _pixelsPerUnit; }
  void SetPixelsPerUnitMultiplier(float v) { _pixelsPerUnit = v > 0.0f ? v : 1.0f; }

  // Fits the rectangle to the sprite's size in pixels.
  void SetNativeSize();

  void Populate(UIMeshBuilder& mesh, Color modulate, float pixelsPerUnit) override;

 private:
  void PopulateSliced(UIMeshBuilder& mesh, Rect r, Color color);
  void PopulateFilled(UIMeshBuilder& mesh, Rect r, Color color);

  Sprite _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
  float _pixelsPerUnit = 1.0f;
};

}  // namespace engine::ui
