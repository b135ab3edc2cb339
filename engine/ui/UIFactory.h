#pragma once
// Shorthands for building UI in scene builders, templates and tests. Each makes one object
// with a RectTransform under `parent` (the active scene's root for null), anchored at the
// parent's centre unless said otherwise, and returns the main component.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::ui {

class Button;
class Image;
class RectTransform;
class RichTextLabel;
class Text;

class UIFactory {
 public:
  // A root canvas with a CanvasScaler (1080 x 1920 reference, blend 0.5) and a GraphicRaycaster.
  static Canvas* CreateCanvas(Scene& scene, std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                              int sortingOrder = 0);
  static RectTransform* CreateElement(std::string name, Transform* parent, Vector2 anchoredPosition = {},
                                      Vector2 size = {100, 100});
  static Image* CreateImage(std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                            Color color = Color::white(), const Sprite& sprite = {});
  // An image with a button on it and, if `label` is not empty, a centred rich-text label child.
  static Button* CreateButton(std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                              const std::string& label = {}, Color color = Color::white());
  static Text* CreateText(std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                          const std::string& text, float fontSize = 48.0f,
                          TextAnchor alignment = TextAnchor::MiddleCenter);
  static RichTextLabel* CreateLabel(std::string name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                                    const std::string& text, float fontSize = 48.0f,
                                    TextAnchor alignment = TextAnchor::MiddleCenter);
};

}  // namespace engine::ui
