#pragma once
// Settings for a whole branch of the UI: its alpha multiplies into every graphic below it;
// with blocksRaycasts false the branch is invisible to the pointer (hits pass through to what
// lies below); with interactable false its buttons ignore clicks. Groups nest: alphas multiply
// and the flags combine, up to a group that ignores its parents.

#include "engine/animation/IAnimatedFloats.h"
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component, public IAnimatedFloats {
 public:
  // "alpha", for curve animations.
  float* AnimatedFloat(std::string_view name) override { return name == "alpha" ? &_alpha : nullptr; }
  float alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  // Combined values for an object, through every live group on it and above it.
  static float AlphaAt(const class GameObject* go);
  static bool BlocksRaycastsAt(const class GameObject* go);
  static bool InteractableAt(const class GameObject* go);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _alpha = 1.0f;
  bool _blocksRaycasts = true;
  bool _interactable = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
