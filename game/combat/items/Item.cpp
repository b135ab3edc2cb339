/*
 * Carries an item into a soldier's hand or lets it drop out of play. SetTarget starts one flight
 * coroutine, which chases the hand frame by frame and ends either by parenting the item to the
 * hand or, when the hand is gone, in Fall. Fall chooses the kind of drop from the item's runtime
 * type, and ShrinkAwayLater gets rid of the object afterwards.
 */
#include "game/combat/items/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Hand.h"
#include "game/combat/items/Armor.h"
#include "game/combat/items/UseNow.h"

namespace game {

bool Item::Use(IHaelthPointable*, bool) { return false; }

void Item::OnSyncStart() {
  transform()->SetLocalPosition(engine::Vector3::zero());
  transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 90.0f));
}

void Item::ShrinkAwayLater() {
  engine::Ref<engine::GameObject> self(gameObject());
  engine::Tweens::DelayedCall(
      5.0f,
      [self] {
        // The object may be destroyed during the wait, so it is looked up again through the Ref
        // before the tween touches it.
        if (engine::GameObject* go = self.get())
          engine::Tweens::Scale(go->transform(), 0.0f, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
            engine::Destroy(self);
          });
      },
      gameObject())
      .SetUpdate(true);
}

void Item::SetTarget(Hand* target) {
  _target.Reset(target);
  // Two flights at once would both write the position, so a running one is stopped first. A null
  // target only cancels and leaves the item where it is.
  StopRoutine(_flight);
  if (target) _flight = StartRoutine(MoveToHand());
}

engine::Routine Item::MoveToHand() {
  const engine::Vector3 start = transform()->position();
  const float T = 0.5f;
  float e = 0.0f;
  // The loop ends once e reaches 0.49, at most 2% short of the hand; parenting with a zero local
  // position closes that gap.
  while (T - e > 0.01f) {
    Hand* hand = _target.get();
    if (!hand) break;
    e += engine::Time::deltaTime() * f;
    const engine::Vector3 h = hand->transform()->position();
    transform()->SetPosition(start + (h - start) * engine::Mathf::Clamp01(e / T));
    co_await engine::WaitFrame{};
  }
  Hand* hand = _target.get();
  if (!hand) {
    // The soldier went while the item was on its way.
    _target.Reset();
    Fall();
    co_return;
  }
  transform()->SetParent(hand->transform(), false);
  transform()->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  engine::Tweens::LocalMove(transform(), pos, 0.1f);
  engine::Tweens::LocalRotate(transform(), rot, 0.1f);
  hand->SetItem(this);
  _target.Reset();
}

void Item::Fall() {
  // Item itself is not an IDroppable, so this cross-cast succeeds only for subclasses that add the
  // interface.
  if (auto* weapon = dynamic_cast<IDroppable*>(this)) {
    weapon->Drop();
    return;
  }
  if (auto* armor = dynamic_cast<Armor*>(this)) {
    transform()->SetParent(nullptr, true);
    armor->Drop();
    return;
  }
  transform()->SetParent(nullptr, true);
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  ShrinkAwayLater();
}

}  // namespace game
