#pragma once
// The in-game money counter: "<sprite=4> " and the short form of the money, kept up to date.
// Its start sets the money to the level's starting amount (StartLevelCurrency), whatever the
// player had: every level starts with its own configured amount.

#include "engine/core/Event.h"
#include "framework/di/Injected.h"

namespace engine::ui {
class RichTextLabel;
}

namespace Template {

class GameCurrnecy : public Injected<GameCurrnecy> {
 public:
  static void Declare(Declarer<GameCurrnecy>& d) { d.Get<&GameCurrnecy::_richTextLabel>(); }

  // "<sprite=4> 350": the coin icon, a blank, the short form.
  static std::string LabelText();

 protected:
  void OnSyncStart() override;

 private:
  void UpdateCurrency(int amount, int delta);
  void Refresh();

  engine::Ref<engine::ui::RichTextLabel> _richTextLabel;
  engine::Subscription _onCurrencyChanged;
};

}  // namespace Template
