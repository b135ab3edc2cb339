#pragma once
// The in-game overlay (Game): the buy buttons, the money counter and the sell area, each an
// OrderedEnabled that slides in one after another when the fight starts and out when it ends.
// Once the last element is in, the first tutorial hint is raised (when a tutorial listens).
// Developer key: L switches the running level to Lose.

#include <vector>

#include "engine/routines/Routine.h"
#include "framework/ui/UIState.h"
#include "game/screens/OrderedEnabled.h"

namespace game {

class UIGameState : public Template::Injected<UIGameState, Template::UIState> {
 public:
  // Scene data: the overlay's elements in their order of appearance.
  std::vector<engine::Ref<OrderedEnabled>> _orderedEnableds;

  void Initialize() override;
  void ActivateUI() override;
  void DeactivateUI() override;
  // Every element has slid into place (the entrance ran to its end) and the overlay has not
  // begun to leave: its buttons are where they are drawn.
  bool slidIn() const;

 protected:
  void Update() override;

 private:
  engine::Routine Enabling();
  engine::Routine Disabling();

  bool _slidIn = false;
  double _inAt = 0.0;  // game time at which the last element's move ends
};

}  // namespace game
