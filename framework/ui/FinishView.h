#pragma once
// The result panel of a won level: the level number and, when asked, the points earned. Hidden
// from its start until Show. Its collect button (bound by scene data) calls OnCollect, which runs
// the panel's `_onPress` actions.

#include "engine/core/GameObject.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIEvent.h"
#include "framework/di/Injected.h"
#include "framework/levels/SceneProgression.h"

namespace Template {

class FinishView : public Injected<FinishView> {
 public:
  static void Declare(Declarer<FinishView>& d) { d.In<&FinishView::_sceneProgression>(); }

  // Scene data; the three texts and the points part are optional.
  engine::Ref<engine::GameObject> _earn;
  engine::Ref<engine::ui::Text> _earnText;
  engine::Ref<engine::ui::Text> _levelText;
  engine::Ref<engine::GameObject> _view;
  engine::ui::UIEvent<> _onPress;

  // Shows the panel: points part on or off, points as "$20", "Level " and the level number.
  void Show(bool showEarn, int amountEarn);
  void OnCollect();

 protected:
  void OnSyncStart() override;

 private:
  engine::Ref<SceneProgression> _sceneProgression;
};

}  // namespace Template
