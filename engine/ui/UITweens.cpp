/*
 * Builds tweens for UI elements by giving the tween service a target, a getter, a setter, an end
 * value and a duration. The lambdas hold raw pointers, so passing the same element as the target
 * is what ties a tween's life to it; a new shortcut must do the same. Values are written through
 * the elements' setters rather than into their fields.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace engine::ui::UITweens {

Tween Fade(Graphic* g, float endAlpha, float duration) {
  // The getter and setter carry the whole colour, although only its alpha is animated.
  return Tweens::ToAlpha(
      g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, endAlpha, duration);
}

Tween Colour(Graphic* g, Color end, float duration) {
  return Tweens::ToColor(
      g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

// Animates the group's own alpha, which leaves the colours of the graphics below it untouched.
Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
  return Tweens::ToFloat(
      group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha, duration);
}

Tween FillAmount(Image* image, float end, float duration) {
  return Tweens::ToFloat(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end, duration);
}

Tween AnchorPos(RectTransform* rect, Vector2 end, float duration, AxisConstraint axis) {
  return Tweens::ToVector2(
      rect, [rect] { return rect->anchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, end,
      duration, axis);
}

Tween AnchorPosX(RectTransform* rect, float endX, float duration) {
  // The 0 for y is a placeholder: the X constraint keeps it from being applied.
  return AnchorPos(rect, {endX, 0.0f}, duration, AxisConstraint::X);
}

Tween AnchorPosY(RectTransform* rect, float endY, float duration) {
  return AnchorPos(rect, {0.0f, endY}, duration, AxisConstraint::Y);
}

Tween SizeDelta(RectTransform* rect, Vector2 end, float duration) {
  return Tweens::ToVector2(
      rect, [rect] { return rect->sizeDelta(); }, [rect](Vector2 s) { rect->SetSizeDelta(s); }, end, duration);
}

Tween Typewriter(TextGraphic* label, std::string text, float duration, bool richText) {
  // The text is moved into the tween, which hands the setter each partial string to show.
  return Tweens::Typewriter(
      label, [label](const std::string& t) { label->SetText(t); }, std::move(text), duration, richText);
}

}  // namespace engine::ui::UITweens
