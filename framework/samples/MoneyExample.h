#pragma once

#include "framework/di/Injected.h"
#include "framework/monetization/MoneySystem.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Template {

// The money sample: shows the money's short form every frame and lets its button be pressed only
// while the player has at least kDecrementPrice.
class MoneyExample : public Injected<MoneyExample> {
 public:
  static constexpr int kDecrementPrice = 20;

  static void Declare(Declarer<MoneyExample>& d) { d.In<&MoneyExample::_moneySystem>(); }

  // Scene data.
  engine::Ref<engine::ui::Text> MoneyText;
  engine::Ref<engine::ui::Button> Decrement;

 protected:
  void Update() override;

 private:
  engine::Ref<MoneySystem> _moneySystem;  // declared for its users; the money is read statically
};

}  // namespace Template
