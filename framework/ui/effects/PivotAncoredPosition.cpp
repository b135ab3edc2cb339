/*
 * Repositions its element on every update from the content's current width, so no change
 * notification is needed.
 */
#include "framework/ui/effects/PivotAncoredPosition.h"

#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/NumberFormat.h"

namespace Template {

void PivotAncoredPosition::Declare(Declarer<PivotAncoredPosition>& d) { d.Get<&PivotAncoredPosition::transform>(); }

void PivotAncoredPosition::Update() {
  engine::ui::RectTransform* own = transform.get();
  engine::ui::RectTransform* c = content.get();
  engine::ui::RectTransform* m = maxSize.get();
  // maxSize is not required here: it matters only for a negative content width and for the second
  // log line.
  if (!own || !c) return;
  float contentWidth = c->sizeDelta().x;
  // A content width of 400 gives 1000; a width of -1 gives maxSize's width, or 0 without maxSize.
  float w = contentWidth < 0.0f ? (m ? m->rect().width : 0.0f) : contentWidth + kGap;
  own->SetAnchoredPosition({w, 0.0f});
  engine::Log::Info(NumberFormat::FormatFloat(contentWidth + kLogged));
  if (m) engine::Log::Info(NumberFormat::FormatFloat(m->rect().width + kLogged));
}

}  // namespace Template
