/*
 * Keeps the list of enabled curve animations and steps each with scaled or unscaled time,
 * tolerating animations that come and go while the list is being walked.
 */
#include "engine/animation/CurveAnimationSystem.h"

#include <algorithm>

#include "engine/animation/CurveAnimation.h"
#include "engine/time/Time.h"

namespace engine {

void CurveAnimationSystem::Register(CurveAnimation* animation) {
  for (const auto& a : _animations)
    if (a.get() == animation) return;
  _animations.emplace_back(animation);
}

void CurveAnimationSystem::Unregister(CurveAnimation* animation) {
  for (auto& a : _animations)
    if (a.get() == animation) a.Reset();
  // During a step the slot is only emptied, since erasing would shift later entries under
  // OnAnimate's index; OnAnimate removes the empty slots afterwards.
  if (!_stepping) std::erase_if(_animations, [](const Ref<CurveAnimation>& a) { return !a; });
}

void CurveAnimationSystem::OnAnimate() {
  _stepping = true;
  const size_t n = _animations.size();
  for (size_t i = 0; i < n; ++i) {
    CurveAnimation* a = _animations[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  _stepping = false;
  std::erase_if(_animations, [](const Ref<CurveAnimation>& a) { return !a; });
}

}  // namespace engine
