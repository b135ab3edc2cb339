/*
 * Measures a full width once at start, then rewrites the target's size on every update from the
 * animated share.
 */
#include "framework/ui/effects/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/NumberFormat.h"

namespace Template {

void Animation::OnSyncStart() {
  if (auto* own = gameObject()->transformAs<engine::ui::RectTransform>()) size = own->sizeDelta().x;
  engine::Log::Info(NumberFormat::FormatFloat(size));
}

void Animation::Update() {
  // A size of 200 and a share of 0.25 give 50; the share is not clamped here.
  if (engine::ui::RectTransform* rect = rectTransform.get()) rect->SetSizeDelta({size * currentRange, kHeight});
}

}  // namespace Template
