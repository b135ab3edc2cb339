/*
 * Sets up the in-game money counter: at start it looks up the level's configured amount, makes it
 * the player's money, draws the label and then listens for changes. If either lookup fails, it
 * returns before touching the money, the label or the subscription.
 */
#include "framework/monetization/GameCurrnecy.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"

namespace Template {

std::string GameCurrnecy::LabelText() { return "<sprite=4> " + MoneySystem::PlayerMoneyString(); }

void GameCurrnecy::OnSyncStart() {
  auto asset = StartLevelCurrency::Load();
  if (!asset) {
    engine::Log::Error("GameCurrnecy: the StartLevelCurrency asset could not be read; the counter is not set up");
    return;
  }
  const int buildIndex = engine::SceneManager::GetActiveScene().buildIndex();
  auto amount = asset->ForBuildIndex(buildIndex);
  if (!amount) {
    // A configuration fault: the asset must hold one entry for every level scene.
    engine::Log::Error("GameCurrnecy: StartLevelCurrency has no starting amount for build index " +
                       std::to_string(buildIndex) + " (it holds " + std::to_string(asset->count.size()) +
                       "); the counter is not set up");
    return;
  }
  MoneySystem::SetPlayerMoney(*amount);
  // Needed because the subscription comes after SetPlayerMoney, so this first assignment does not
  // reach UpdateCurrency.
  Refresh();
  _onCurrencyChanged = MoneySystem::OnCurrencyChanged.Subscribe(this, &GameCurrnecy::UpdateCurrency);
}


// Both arguments can be ignored: MoneySystem stores the new amount before calling its handlers,
// and LabelText reads it from there.
void GameCurrnecy::UpdateCurrency(int, int) { Refresh(); }

void GameCurrnecy::Refresh() {
  if (engine::ui::RichTextLabel* label = _richTextLabel.get()) label->SetText(LabelText());
}

}  // namespace Template
