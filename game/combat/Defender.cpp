/*
 * Turns a soldier towards an item and back to its starting facing, and fires the item in its hand
 * at the current target. LookAtTarget pauses detection and the shooting check, then chains two
 * tweens, t out and t1 home. Only the end of t1 starts both again, and only with an item in hand.
 * Fire uses the held item and drops it once its capacity runs out.
 */
#include "game/combat/Defender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Detector.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/RigController.h"
#include "game/combat/UIInfo.h"
#include "game/combat/items/Item.h"
#include "game/models/SoldierAnimations.h"

namespace game {

namespace P = SoldierParameters;

void Defender::OnSyncStart() {
  Soldier::OnSyncStart();
  // Taken once at start, so a turn cut short by another call still ends at this facing and not at
  // a half-turned one.
  _defaultRotation = transform()->rotation();
}

void Defender::OnSyncAfterStart() { UpdateUIInfo(); }

// Drops the height difference so the soldier stays upright. With a level unit forward, size is the
// straight distance between the two directions: 0 when already facing the target, about 1.41 at a
// right angle, 2 when it is behind. A target at the same spot keeps the current rotation, with
// size 1.
engine::Quaternion Defender::TurnTowards(engine::Vector3 d, engine::Quaternion current, engine::Vector3 forward,
                                         float& size) {
  d.y = 0.0f;
  const float length = d.magnitude();
  const engine::Vector3 n = length > 0.00001f ? d / length : engine::Vector3::zero();
  size = (forward - n).magnitude();
  return length > 0.00001f ? engine::Quaternion::LookRotation(n) : current;
}

void Defender::LookAtTarget(Item* target, int value) {
  if (!target) return;
  // Both are killed because either may be running: a leftover t would start its own t1, and a
  // leftover t1 would restart the shooting check in the middle of the new turn.
  t1.Kill();
  t.Kill();
  RigController* r = rigController.get();
  game::Hand* h = hand.get();
  const bool weapon = target->ItemType == ItemType::Weapon;
  if (weapon) {
    if (r) r->UpdateHandSetUp(value);
    SetTrigger(P::Throw);
    SetBool(P::HasWeapon, true);
  } else if (!h || !h->InHandItem()) {
    SetBool(P::HasWeapon, false);
  } else {
    SetBool(P::Aim, false);
    if (r) {
      r->SetRig(0);
      r->SetFirstConstraint(0);
    }
    StopRoutine(CoroutineIK);
  }

  float size = 0.0f;
  const engine::Quaternion end =
      TurnTowards(target->transform()->position() - transform()->position(), transform()->rotation(),
                  transform()->forward(), size);
  // A wider turn takes longer: at speed 2, a target directly behind takes 2 / 2 = 1 second. The
  // turn home reuses this time.
  const float seconds = size / speed;
  if (Detector* d = _detector.get()) d->update = false;
  StopRoutine(CoroutineShootChecker);
  SetBool(P::Rotate, true);

  engine::Ref<Defender> self(this);
  t = engine::Tweens::RotateQuaternion(transform(), end, seconds)
          .SetEase(engine::Ease::OutSine)
          .OnComplete([self, weapon, seconds] {
            Defender* me = self.get();
            if (!me) return;
            me->ResetTrigger(P::Drop);
            if (weapon)
              if (RigController* rc = me->rigController.get()) rc->SetSecondConstraint(1);
            me->t1 = engine::Tweens::RotateQuaternion(me->transform(), me->_defaultRotation, seconds)
                         .SetEase(engine::Ease::OutSine)
                         .SetDelay(1.0f)
                         .OnComplete([self] {
                           Defender* d = self.get();
                           if (!d) return;
                           if (game::Hand* hd = d->hand.get(); hd && hd->InHandItem()) {
                             // Stood down before the check starts, whose first pass takes the
                             // target it sees and aims: a target that died during the turn would
                             // otherwise leave the defender shooting at nobody, aiming at its body.
                             d->CanShoot(nullptr);
                             d->CoroutineShootChecker = d->StartRoutine(d->ShootChecker());
                             if (Detector* det = d->_detector.get()) det->update = true;
                           }
                           d->UpdateUIInfo();
                           d->SetBool(P::Rotate, false);
                         });
          });
}

void Defender::DisableController() {
  game::Hand* h = hand.get();
  if (!h || !h->InHandItem()) return;
  StopRoutine(CoroutineShootChecker);
  SetBool(P::HasWeapon, false);
  SetBool(P::Shoot, false);
  StopRoutine(CoroutineIK);
  if (Detector* d = _detector.get()) d->update = false;
}

void Defender::Drop() {
  Soldier::Drop();
  DisableController();
}

void Defender::Die() {
  // Their completions would start a target check on a corpse.
  t.Kill();
  t1.Kill();
  Soldier::Die();
}

void Defender::Fire() {
  game::Hand* h = hand.get();
  Item* item = h ? h->InHandItem() : nullptr;
  Soldier* aimed = CurrentTarget.get();
  if (!item || !aimed) return;
  // Counted before Use, so a use that returns false still counts as a shot.
  ++CombatStats::defenderShots;
  if (item->Use(aimed->Health(), true)) UpdateUIInfo();
  if (item->Capacity() <= 0) {
    Drop();
    UpdateUIInfo();
  }
}

void Defender::UpdateUIInfo() {
  UIInfo* element = ui.get();
  if (!element) return;
  game::Hand* h = hand.get();
  // An empty hand passes null to the panel; an element that is not a PlayerUi gets only the
  // health.
  if (auto* panel = dynamic_cast<PlayerUi*>(element)) panel->UpdateGunData(h ? h->InHandItem() : nullptr);
  if (HealthController* hc = health.get()) element->UpdateHP(hc);
}

}  // namespace game
