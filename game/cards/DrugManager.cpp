/*
 * Creates cards in pairs of objects, a slot that the layout positions and a card that is drawn
 * elsewhere and follows it. CreateCard either returns a card that is already initialized, or logs
 * the reason, leaves no slot behind and returns null.
 */
#include "game/cards/DrugManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/cards/DragAndDrop.h"
#include "game/cards/RaycastManager.h"

namespace game {

void DrugManager::Declare(Template::Declarer<DrugManager>& d) {
  d.Get<&DrugManager::_raycastManager>();
}

void DrugManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) CreateCard();
}

DragAndDrop* DrugManager::CreateCard() {
  engine::Transform* parent = _parent.get();
  if (!parent || !dragAndDropPrefab) {
    engine::Log::Warning("DrugManager on '" + name() + "': no layout or card template is set; no card is made");
    return nullptr;
  }
  engine::GameObject* slot = gameObject()->scene()->CreateGameObjectWith<engine::ui::RectTransform>("Slot", parent);
  engine::GameObject* made = engine::Instantiate(dragAndDropPrefab, _parentRender.get());
  DragAndDrop* card = made ? made->GetComponent<DragAndDrop>() : nullptr;
  // The slot already exists at this point, so a failure has to remove it too, or an empty place
  // would stay in the layout.
  if (!card) {
    engine::Log::Error("DrugManager: the template '" + dragAndDropPrefab.name + "' has no DragAndDrop");
    engine::Destroy(slot);
    if (made) engine::Destroy(made);
    return nullptr;
  }
  // The slot takes the card's size, so the layout spaces slots as the cards are wide.
  auto* slotRect = slot->transformAs<engine::ui::RectTransform>();
  if (auto* cardRect = made->transformAs<engine::ui::RectTransform>()) slotRect->SetSizeDelta(cardRect->sizeDelta());
  // Comes last, because it starts the routine that waits for the layout to place the slot, which
  // by now has its size.
  card->Initialize(slotRect, _raycastManager.get());
  return card;
}

}  // namespace game
