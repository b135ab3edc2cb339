/*
 * Hands one progress record to the panel and the bar, testing each reference separately so that
 * either may be unset.
 */
#include "framework/ui/UiProgressView.h"

#include "engine/core/GameObject.h"
#include "framework/ui/UiProgressViewBar.h"

namespace Template {

void UiProgressView::SignalOnEvent(const UiProgressData& data) {
  if (engine::GameObject* panel = _panel.get()) panel->SetActive(data.IsActiveView);
  if (UiProgressViewBar* bar = _viewBar.get()) bar->UpdateData(data);
}

}  // namespace Template
