/*
 * Builds a card when the template is instantiated: the tile takes the pointer and carries the
 * card's logic, while its number child displays the value.
 */
#include "game/cards/CardTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "game/cards/DragAndDrop.h"

namespace game {

engine::ObjectTemplate CardTemplate() {
  return {"Card", [](engine::Scene&, engine::Transform* parent) {
            using namespace engine;
            using namespace engine::ui;
            Image* face = UIFactory::CreateImage("Card", parent, {}, {170, 230}, Color(0.98f, 0.93f, 0.78f),
                                                 Sprites::Get(Sprites::kRounded));
            face->SetType(Image::Type::Sliced);
            GameObject* go = face->gameObject();
            // DragAndDrop asks for this group in its Declare; it fades the card through it and
            // lets rays pass during a drag.
            go->AddComponent<CanvasGroup>();
            RichTextLabel* number = UIFactory::CreateLabel("Value", face->transform(), {}, {170, 230}, "1", 96.0f);
            number->SetColor(Color(0.22f, 0.16f, 0.10f));
            // The label is as large as the tile, 170 by 230, so as a ray target it would cover the
            // whole tile.
            number->SetRaycastTarget(false);
            go->AddComponentWith<DragAndDrop>([&](DragAndDrop& card) { card.data = number; });
            return go;
          }};
}

}  // namespace game
