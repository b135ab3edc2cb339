#include "framework/ui/FinishView.h"

#include <string>

#include "framework/utils/StringUtils.h"

namespace Template {

void FinishView::OnSyncStart() {
  if (engine::GameObject* view = _view.get()) view->SetActive(false);
}

void FinishView::Show(bool showEarn, int amountEarn) {
  if (engine::GameObject* view = _view.get()) view->SetActive(true);
  if (engine::GameObject* earn = _earn.get()) earn->SetActive(showEarn);
  if (engine::ui::Text* text = _earnText.get()) text->SetText(StringUtils::ToKMB(amountEarn));
  // While the level is being finished this is the number of the level just played.
  if (engine::ui::Text* text = _levelText.get())
    text->SetText("Level " + std::to_string(SceneProgression::TotalFinishedScenes()));
}

void FinishView::OnCollect() { _onPress.Invoke(); }

}  // namespace Template
