#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace engine {

void AnimationSystem::Register(Animator* animator) {
  for (const auto& a : _animators)
    if (a.get() == animator) return;
  _animators.emplace_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
  for (auto& a : _animators)
    if (a.get() == animator) a.Reset();
  if (!_stepping) std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(), [](const auto& a) { return bool(a); }));
}

void AnimationSystem::OnAnimate() {
  _stepping = true;
  // Animators enabled by an event handler during this step start with the next one.
  const size_t n = _animators.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = _animators[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  _stepping = false;
  std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
