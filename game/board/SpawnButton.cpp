#include "game/board/SpawnButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/ui/GameIcons.h"
#include "game/ui/SoundManager.h"

namespace game {

using Template::MoneySystem;

std::string SpawnButton::PriceLabel(int price) { return std::to_string(price) + " " + GameIcons::CoinTag(); }

bool SpawnButton::IsClicked() {
  const bool was = isClicked;
  isClicked = false;
  return was;
}

void SpawnButton::OnSyncStart() {
  if (engine::ui::RichTextLabel* label = textMesh.get()) label->SetText(PriceLabel(price));
  if (engine::ui::Button* button = spawn.get()) button->onClick.AddListener(this, &SpawnButton::Click);
}

void SpawnButton::Update() {
  // Shows at a glance which purchases the money allows.
  if (engine::ui::RichTextLabel* label = textMesh.get())
    label->SetColor(MoneySystem::IsPurchasable(price) ? affordable : unaffordable);
}

void SpawnButton::Click() {
  if (Tutorial::ThrowGun) return;
  Tutorial::RaiseHideTutorial();
  if (!MoneySystem::IsPurchasable(price) || game::Table::busy || isClicked) return;
  if (engine::AudioSource* s = _source.get(); s && SoundManager::IsSound()) s->Play();
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} - price);
  Index = alternatives.empty() ? index
                               : alternatives[static_cast<size_t>(
                                     engine::Random::Range(0, static_cast<int>(alternatives.size())))];
  isClicked = true;
}

}  // namespace game
