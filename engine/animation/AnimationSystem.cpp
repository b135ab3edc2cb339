#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace engine {

void AnimationSystem::Register(Animator* animator) { _animators.Add(animator); }
void AnimationSystem::Unregister(Animator* animator) { _animators.Remove(animator); }
size_t AnimationSystem::animatorCount() const { return _animators.count(); }

void AnimationSystem::OnAnimate() {
  // Animators enabled by an event handler during this step start with the next one.
  _animators.ForEach([](Animator& a) {
    if (!a.isActiveAndEnabled()) return;
    a.Step(a.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  });
}

}  // namespace engine
