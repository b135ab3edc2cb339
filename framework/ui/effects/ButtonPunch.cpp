/*
 * Hooks a scale punch to the clicks of the button on the same object, keeping the running tween so
 * that the next click can replace it.
 */
#include "framework/ui/effects/ButtonPunch.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Template {

void ButtonPunch::OnSyncStart() {
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) {
    engine::Log::Warning("ButtonPunch on '" + name() + "' has no button on its object; nothing punches");
    return;
  }
  button->onClick.AddListener(this, &ButtonPunch::Punch);
}

void ButtonPunch::Punch() {
  // Starts each punch from scale one; a click during a punch would otherwise build on a displaced
  // scale.
  transform()->SetLocalScale(engine::Vector3::one());
  if (animation.IsActive()) animation.Kill(false);
  animation = engine::Tweens::PunchScale(transform(), engine::Vector3(power, power, power), time, 10, 1.0f);
}

}  // namespace Template
