#include "framework/ui/UIConteroller.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "framework/ui/UIState.h"

namespace Template {

UIConteroller::SwitchCallback UIConteroller::_onSwitchUI;
EUIState UIConteroller::_currentState = EUIState::Start;

void UIConteroller::ResetProcessState() {
  _onSwitchUI = nullptr;
  _currentState = EUIState::Start;
}

void UIConteroller::OnSyncStart() {
  // Inactive screens too: most of them start hidden.
  std::vector<UIState*> screens = gameObject()->GetComponentsInChildren<UIState>(true);
  for (UIState* screen : screens) {
    screen->Initialize();
    screen->gameObject()->SetActive(false);
  }

  _uiStates.clear();
  for (UIState* screen : screens) {
    for (const auto& [state, other] : _uiStates) {
      if (state == screen->State()) {
        // A scene data fault: the controller does not take over, so no state is switched to.
        engine::Log::Error(std::string("UIConteroller on '") + gameObject()->name() + "': two screens stand for " +
                           EUIStateName(state) + " ('" + (other ? other->gameObject()->name() : "?") + "' and '" +
                           screen->gameObject()->name() + "'); give each screen its own state");
        _uiStates.clear();
        return;
      }
    }
    _uiStates.emplace_back(screen->State(), engine::Ref<UIState>(screen));
  }

  // An assignment: the previous scene's controller is forgotten. Held weakly, so a request that
  // comes after this controller is gone is dropped instead of reaching freed memory.
  engine::Ref<UIConteroller> self(this);
  _onSwitchUI = [self](EUIState state) {
    if (UIConteroller* c = self.get()) {
      c->SwitchUI(state);
    } else {
      engine::Log::Warning(std::string("UIConteroller: switch to ") + EUIStateName(state) +
                           " requested after the controller was destroyed; ignored");
    }
  };
  _onSwitchUI(defaultState);
}

void UIConteroller::SwitchUI(EUIState euiState) {
  // First, so that a screen reading CurrentState from its ActivateUI sees the new state.
  _currentState = euiState;
  const int last = static_cast<int>(_uiStates.size()) - 1;
  // Over a copy: a screen's hooks may start things that request another switch.
  auto states = _uiStates;
  for (const auto& [state, screen] : states) {
    UIState* s = screen.get();
    if (!s) continue;
    if (state == euiState) {
      s->ActivateUI();
      s->transform()->SetSiblingIndex(last);
    } else {
      s->DeactivateUI();
    }
  }
}

}  // namespace Template
