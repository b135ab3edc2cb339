/*
 * Pops a line of text over the table, holds it, then fades it out through one canvas group whose
 * alpha doubles as the showing state. Show needs both the label and the group and does nothing if
 * either is unset; without a table the message stays where it last stood.
 */
#include "game/board/BoardNotice.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UITweens.h"
#include "game/board/Table.h"
#include "game/ui/FloatingAmount.h"

namespace game {

namespace {
// text() returns a reference, so the case without a label needs a string that outlives the call.
const std::string kNone;
}

void BoardNotice::Awake() {
  if (engine::ui::CanvasGroup* g = group.get()) g->SetAlpha(0.0f);
}

void BoardNotice::Show(const std::string& text) {
  engine::ui::RichTextLabel* l = label.get();
  engine::ui::CanvasGroup* g = group.get();
  if (!l || !g) return;
  l->SetText(text);
  engine::Transform* t = transform();
  if (game::Table* board = table.get()) {
    engine::Vector2 p = FloatingAmount::ScreenOf(board->transform()->position());
    t->SetPosition({p.x, p.y, 0.0f});
  }
  // The earlier fade is stopped first, or its delayed run would pull down the alpha of the new
  // message.
  _fade.Kill();
  engine::Tweens::Kill(t, true);
  g->SetAlpha(1.0f);
  t->SetLocalScale(engine::Vector3::one() * 0.7f);
  engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  // With kSeconds at 1.4 the fade waits 1.05 s and runs for 0.35 s, so the message is gone at 1.4
  // s.
  _fade = engine::ui::UITweens::Fade(g, 0.0f, 0.35f).SetDelay(kSeconds - 0.35f);
}

bool BoardNotice::IsShowing() const {
  engine::ui::CanvasGroup* g = group.get();
  return g && g->alpha() > 0.0f;
}

const std::string& BoardNotice::text() const {
  engine::ui::RichTextLabel* l = label.get();
  return l ? l->text() : kNone;
}

}  // namespace game
