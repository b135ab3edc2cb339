#pragma once
// The UI state machine of a level. It finds the screens (UIState) below its object, and every
// switch makes the screen of the requested state show and draw on top while the others hide.
//
// Both statics belong to the process: they keep their values across scene loads until the next
// scene's controller starts. Requests go through OnSwitchUI(), which after a controller's start
// holds that controller's switch and nothing else:
//   if (auto& request = UIConteroller::OnSwitchUI()) request(EUIState::Game);

#include <functional>
#include <utility>
#include <vector>

#include "framework/di/Injected.h"
#include "framework/ui/EUIState.h"

namespace Template {

class UIState;

class UIConteroller : public Injected<UIConteroller> {
 public:
  using SwitchCallback = std::function<void(EUIState)>;

  static const SwitchCallback& OnSwitchUI() { return _onSwitchUI; }
  // Start until the first switch of the process.
  static EUIState CurrentState() { return _currentState; }

  EUIState defaultState = EUIState::Start;

  // Whether any UI element that takes the pointer lies under the current pointer position.
  static bool IsPointerOverUIObject();

  // No switch and the Start state, as at process start.
  static void ResetProcessState();

  // The screens by state, in the order they were found.
  const std::vector<std::pair<EUIState, engine::Ref<UIState>>>& UIStates() const { return _uiStates; }

 protected:
  void OnSyncStart() override;

 private:
  void SwitchUI(EUIState euiState);

  static SwitchCallback _onSwitchUI;
  static EUIState _currentState;

  // Insertion order matters: screens are told in the order they were found.
  std::vector<std::pair<EUIState, engine::Ref<UIState>>> _uiStates;
};

}  // namespace Template
