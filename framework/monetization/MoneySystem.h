#pragma once
// The player's money: one amount for the process, loaded from the preferences when a scene's
// container initialises and written back on every assignment.
//
// An assignment stores the value, calls the OnCurrencyChanged handlers with (value, value),
// then clamps a negative amount to 0 and saves: handlers see the new amount before the clamp.
// Amounts beyond the 32-bit range saturate, so sums can be computed in 64 bits by the callers:
//   MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 50);

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "framework/di/IInitSystem.h"

namespace Template {

class MoneySystem : public engine::Behaviour, public IInitSystem {
 public:
  static constexpr const char* PlayerMoneyPrefsId = "PlayerMoney";
  static constexpr int32_t DefaultMoney = 200;

  // Handlers take (amount, amount): both the new total, not a difference.
  static engine::Event<int, int> OnCurrencyChanged;

  static int PlayerMoney() { return _playerMoney; }
  static void SetPlayerMoney(int64_t value);
  static bool IsPurchasable(int price) { return _playerMoney >= price; }
  // 999, 1k, 999k, 1m, 999m; a billion or more in full (with a log line).
  static std::string PlayerMoneyString();
  static std::string ShortForm(int money);

  void OnInit() override;

  // No money loaded and no handlers, as at process start.
  static void ResetProcessState();

 private:
  static int _playerMoney;
};

}  // namespace Template
