/*
 * Builds ready-made UI objects, each a game object with a RectTransform and the components that
 * its kind needs. CreateElement is the common base: images, texts and labels add one graphic to
 * it, and a button combines an image with an optional label. Each function returns the component
 * or transform a caller is likely to adjust next.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace engine::ui {

Canvas* UIFactory::CreateCanvas(Scene& scene, std::string name, RenderMode mode, int sortingOrder) {
  GameObject* go = scene.CreateGameObjectWith<RectTransform>(std::move(name));
  auto* canvas = go->AddComponentWith<Canvas>([&](Canvas& c) {
    c.SetRenderMode(mode);
    c.SetSortingOrder(sortingOrder);
  });
  // A world-space canvas goes without a scaler.
  if (mode != RenderMode::WorldSpace) go->AddComponent<CanvasScaler>();
  go->AddComponent<GraphicRaycaster>();
  // Comes last, once the mode is set and the scaler is attached.
  canvas->UpdateRect();
  return canvas;
}

RectTransform* UIFactory::CreateElement(std::string name, Transform* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name), parent);
  auto* rt = go->transformAs<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

Image* UIFactory::CreateImage(std::string name, Transform* parent, Vector2 pos, Vector2 size, Color color,
                              const Sprite& sprite) {
  RectTransform* rt = CreateElement(std::move(name), parent, pos, size);
  return rt->gameObject()->AddComponentWith<Image>([&](Image& img) {
    img.SetColor(color);
    img.SetSprite(sprite);
  });
}

Button* UIFactory::CreateButton(std::string name, Transform* parent, Vector2 pos, Vector2 size,
                                const std::string& label, Color color) {
  // Image and Button share one game object, and the label becomes its child.
  Image* img = CreateImage(std::move(name), parent, pos, size, color);
  auto* button = img->gameObject()->AddComponent<Button>();
  // An empty label creates no child at all.
  if (!label.empty()) {
    // The font size follows the button's height: a button 100 high gets text of size 45.
    RichTextLabel* text = CreateLabel("Label", img->transform(), {}, size, label, size.y * 0.45f);
    // After creation, because CreateElement sets a size and position of its own that would
    // otherwise come later.
    text->rectTransform()->Stretch();
    // The label covers the whole button, so it is taken out of raycasts to leave the image beneath
    // as the target.
    text->SetRaycastTarget(false);
  }
  return button;
}

Text* UIFactory::CreateText(std::string name, Transform* parent, Vector2 pos, Vector2 size, const std::string& text,
                            float fontSize, TextAnchor alignment) {
  RectTransform* rt = CreateElement(std::move(name), parent, pos, size);
  return rt->gameObject()->AddComponentWith<Text>([&](Text& t) {
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(alignment);
  });
}

// Same steps as CreateText, but the string is read as markup: <color=red> colours what follows,
// where CreateText would show the tag itself.
RichTextLabel* UIFactory::CreateLabel(std::string name, Transform* parent, Vector2 pos, Vector2 size,
                                      const std::string& text, float fontSize, TextAnchor alignment) {
  RectTransform* rt = CreateElement(std::move(name), parent, pos, size);
  return rt->gameObject()->AddComponentWith<RichTextLabel>([&](RichTextLabel& t) {
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(alignment);
  });
}

}  // namespace engine::ui
