#pragma once
// Tween shortcuts for UI elements: each is a value tween of the tween service with the element
// as its target, so a destroyed element drops its tweens silently.

#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TextGraphic;

namespace UITweens {

// Only the alpha moves; the other channels of the colour are kept.
Tween Fade(Graphic* graphic, float endAlpha, float duration);
Tween Colour(Graphic* graphic, Color end, float duration);
Tween Fade(CanvasGroup* group, float endAlpha, float duration);
Tween FillAmount(Image* image, float end, float duration);
// Anchored position, both axes or one (the other keeps whatever it holds meanwhile).
Tween AnchorPos(RectTransform* rect, Vector2 end, float duration, AxisConstraint axis = AxisConstraint::None);
Tween AnchorPosX(RectTransform* rect, float endX, float duration);
Tween AnchorPosY(RectTransform* rect, float endY, float duration);
Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
// Writes `text` into the label letter by letter; rich-text tags appear whole.
Tween Typewriter(TextGraphic* label, std::string text, float duration, bool richText = true);

}  // namespace UITweens
}  // namespace engine::ui
