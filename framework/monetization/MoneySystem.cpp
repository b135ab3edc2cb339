/*
 * Holds the money amount in memory, mirrors it in the preferences and formats it for labels. The
 * amount is 0 until OnInit loads the saved one, which does not notify handlers.
 */
#include "framework/monetization/MoneySystem.h"

#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace Template {

engine::Event<int, int> MoneySystem::OnCurrencyChanged;
int MoneySystem::_playerMoney = 0;

void MoneySystem::ResetProcessState() {
  _playerMoney = 0;
  OnCurrencyChanged.Clear();
}

void MoneySystem::OnInit() { _playerMoney = engine::Preferences::GetInt(PlayerMoneyPrefsId, DefaultMoney); }

void MoneySystem::SetPlayerMoney(int64_t value) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Saturates before narrowing: 2147483647 + 50 stays 2147483647 instead of turning negative.
  const int saturated = static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
  _playerMoney = saturated;
  if (OnCurrencyChanged.HasListeners()) OnCurrencyChanged.Invoke(saturated, saturated);
  // Tests the member, not the local value, so an amount set by a handler during Invoke is the one
  // kept and saved.
  if (_playerMoney < 0) _playerMoney = 0;
  engine::Preferences::SetInt(PlayerMoneyPrefsId, _playerMoney);
}

std::string MoneySystem::ShortForm(int m) {
  // Negative amounts also end here and print in full; above, integer division truncates, so 1999
  // gives "1k".
  if (m < 1000) return std::to_string(m);
  if (m < 1000000) return std::to_string(m / 1000) + "k";
  if (m < 1000000000) return std::to_string(m / 1000000) + "m";
  engine::Log::Info("very log value");
  return std::to_string(m);
}

std::string MoneySystem::PlayerMoneyString() { return ShortForm(_playerMoney); }

}  // namespace Template
