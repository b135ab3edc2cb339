#pragma once

#include "framework/ui/UIState.h"

namespace game {

// A screen that shows and hides without an animation: the level's game screen until the
// animated screens take its place.
class PlainScreen : public Template::Injected<PlainScreen, Template::UIState> {
 public:
  void Initialize() override {}
  void ActivateUI() override { gameObject()->SetActive(true); }
  void DeactivateUI() override {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  }
};

}  // namespace game
