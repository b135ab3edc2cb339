/*
 * Fills a money label once at its start, and switches a money panel's whole object on and off
 * around a level.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/MoneyText.h"
#include "framework/monetization/MoneyView.h"

namespace Template {

void MoneyText::OnSyncStart() {
  if (engine::ui::RichTextLabel* text = _text.get()) text->SetText(MoneySystem::PlayerMoneyString());
}

void MoneyView::OnSyncStart() { gameObject()->SetActive(false); }
// The start hook has deactivated this object, so the signal must reach it while inactive.
void MoneyView::OnStart(OnStartLevel) { gameObject()->SetActive(true); }
void MoneyView::OnFinishLevel(FinishSignal) { gameObject()->SetActive(false); }

}  // namespace Template
