#pragma once
// The base of a full-screen UI screen. The controller initialises every screen once, then tells
// the one of the current state to show and the others to hide; how a screen animates in and out
// is its own business.

#include "framework/di/Injected.h"
#include "framework/ui/EUIState.h"

namespace Template {

class UIState : public Injected<UIState> {
 public:
  EUIState State() const { return _state; }
  // Scene data: the state this screen stands for.
  void SetState(EUIState state) { _state = state; }

  // One-time set-up, called before anything is shown and possibly before this screen's own wake
  // (an inactive screen wakes when first shown): use only fields set by scene data here.
  virtual void Initialize() = 0;
  virtual void ActivateUI() = 0;
  virtual void DeactivateUI() = 0;

 protected:
  UIState() = default;
  EUIState _state = EUIState::Start;
};

}  // namespace Template
