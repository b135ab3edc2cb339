/*
 * Keeps a soldier's hit points and worn protection. Damage first wears down one piece, then costs
 * hit points reduced by the resistance still worn, and finally triggers the owner's reaction or
 * death and a panel refresh; negative amounts heal.
 */
#include "game/combat/HealthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Soldier.h"
#include "game/combat/items/Armor.h"

namespace game {

void HealthController::Initialize(Soldier* owner, engine::Vector3 pos, engine::Vector3 rot) {
  _soldier.Reset(owner);
  _maxHP = maxHp1;
  _currentHP = maxHp1;
  if (engine::ui::RectTransform* panel = offsetedData.get()) {
    panel->SetLocalRotation(engine::Quaternion::Euler(rot));
    panel->SetLocalPosition(pos);
  }
}

float HealthController::currentResistance() const {
  float r = 0.0f;
  if (const Armor* a = _currentArmor.get()) r += a->Resistance();
  if (const Armor* h = _currentHelmet.get()) r += h->Resistance();
  return r;
}

int HealthController::HitPointLoss(int amount, float resistance) {
  // The fraction is cut off: 30 damage at resistance 0.25 gives 22.5 and costs 22. A resistance of
  // 1 or more costs nothing instead of healing.
  const float loss = (1.0f - resistance) * static_cast<float>(amount);
  return loss > 0.0f ? static_cast<int>(loss) : 0;
}

void HealthController::UpdateHealth(int amount) {
  // The dead are neither healed nor hit again, so Die is not called twice from here.
  if (_currentHP <= 0) return;
  Soldier* owner = _soldier.get();
  if (amount < 0) {
    // int64 so that a heal of INT_MIN cannot overflow.
    const int64_t healed = int64_t{_currentHP} - amount;
    // At 90 of 100, an amount of -30 gives 120 and is capped at 100.
    _currentHP = static_cast<int>(healed > _maxHP ? _maxHP : healed);
  } else if (amount > 0) {
    // Armor shields the helmet from wear while it lasts. Wear comes before the loss, so a piece
    // broken by this hit no longer softens it.
    if (_currentArmor)
      Wear(_currentArmor, armors, amount);
    else if (_currentHelmet)
      Wear(_currentHelmet, helmets, amount);
    _currentHP -= HitPointLoss(amount, currentResistance());
    if (owner) owner->React();
    if (_currentHP <= 0 && owner) owner->Die();
  }
  if (Soldier* s = _soldier.get()) s->UpdateUIInfo();
}

// Needs a worn piece. With capacity 50, a first hit of 30 leaves 20; a second gives -10 and the
// piece falls off.
void HealthController::Wear(engine::Ref<Armor>& worn, std::vector<ArmorData>& visuals, int amount) {
  Armor* piece = worn.get();
  piece->capacity -= amount;
  if (piece->capacity > 0) return;
  piece->transform()->SetParent(nullptr, true);
  piece->Drop();
  for (ArmorData& entry : visuals)
    for (const auto& go : entry.positions)
      if (engine::GameObject* g = go.get()) g->SetActive(false);
  worn.Reset();
}

void HealthController::Show(std::vector<ArmorData>& visuals, const Armor* armor) {
  const float r = armor ? armor->Resistance() : -1.0f;
  for (ArmorData& entry : visuals) {
    // Visuals are matched by resistance, within 0.01; without armor all are hidden.
    const bool match = armor && std::abs(r - entry.resistance) < 0.01f;
    for (const auto& go : entry.positions)
      if (engine::GameObject* g = go.get()) g->SetActive(match);
  }
}

void HealthController::UpdateArmor(Armor* armor) {
  _currentArmor.Reset(armor);
  Show(armors, armor);
}

void HealthController::UpdateHelmet(Armor* armor) {
  _currentHelmet.Reset(armor);
  Show(helmets, armor);
}

void HealthController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::D)) debug = true;
}

}  // namespace game
