/*
 * Polls the static money functions each frame; an unset text or button is skipped without
 * affecting the other.
 */
#include "framework/samples/MoneyExample.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"

namespace Template {

void MoneyExample::Update() {
  if (engine::ui::Text* t = MoneyText.get()) t->SetText(MoneySystem::PlayerMoneyString());
  if (engine::ui::Button* b = Decrement.get()) b->SetInteractable(MoneySystem::IsPurchasable(kDecrementPrice));
}

}  // namespace Template
