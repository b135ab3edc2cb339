#include "game/board/TrashSell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/MovingObject.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/ui/MoneyFeedback.h"
#include "game/ui/SoundManager.h"

namespace game {

using Template::MoneySystem;

void TrashSell::Declare(Template::Declarer<TrashSell>& d) { d.In<&TrashSell::table>(); }

void TrashSell::OnSyncStart() {
  if (engine::ui::Image* image = background.get()) _colour = image->color();
}

MovingObject* TrashSell::Candidate() const {
  game::Table* board = table.get();
  MovingObject* piece = board ? board->currentmMovingObject.get() : nullptr;
  // Only a piece that is on the board: one already sold, or flying into a merge, has no cell
  // and would be paid for twice. While the throw hint is up, none: the tutorial's only piece is
  // the one to throw and buying is refused, so sold it would leave a board that never arms a
  // soldier (and the area does not light up to invite it).
  if (Tutorial::ThrowGun) return nullptr;
  return piece && piece->lastCell() ? piece : nullptr;
}

// The first sell area among the UI hits under the pointer is this one.
bool TrashSell::PointerOverThis() const {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  if (!events) return false;
  for (const engine::ui::RaycastResult& hit : events->RaycastAll(engine::Input::pointerPosition())) {
    engine::GameObject* go = hit.gameObject.get();
    TrashSell* area = go ? go->GetComponent<TrashSell>() : nullptr;
    if (area) return area == this;
  }
  return false;
}

void TrashSell::Update() {
  // Lit while the finger holds a piece over the area (one UI raycast a frame, only then).
  _hovered = engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0) && Candidate() &&
             PointerOverThis();
  if (engine::Input::GetMouseButtonUp(0) && PointerOverThis())
    if (MovingObject* piece = Candidate()) Sell(piece);
  ShowLit();
}

void TrashSell::ShowLit() {
  // Quick in, a little slower out: about 0.1 s and 0.2 s.
  const float rate = _hovered ? 18.0f : 10.0f;
  const float was = _lit;
  _lit = engine::Mathf::MoveTowards(_lit, _hovered ? 1.0f : 0.0f, engine::Time::unscaledDeltaTime() * rate);
  // At rest (dark, its own size, drawn so) the area is left alone.
  if (_lit == 0.0f && was == 0.0f && _atRest) return;
  if (engine::ui::Image* image = background.get()) image->SetColor(engine::Color::Lerp(_colour, litColour, _lit));
  // The sale's punch owns the scale while it plays.
  _atRest = false;
  if (_punch.IsActive()) return;
  transform()->SetLocalScale(engine::Vector3::one() * (1.0f + (hoverScale - 1.0f) * _lit));
  _atRest = _lit == 0.0f;
}

void TrashSell::Sell(MovingObject* piece) {
  _punch = engine::Tweens::PunchScale(transform(), engine::Vector3::one() * 0.05f, 0.1f, 10, 1.0f);
  piece->UpdateCell(nullptr);
  if (engine::AudioSource* s = sellSource.get(); s && SoundManager::IsSound()) s->Play();
  MoneyFeedback::From(MoneyFeedback::TopOf(transform()));
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + kRefund);
  ++_sold;
  engine::Ref<engine::GameObject> sold(piece->gameObject());
  engine::Tweens::Scale(piece->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([sold] {
    engine::Destroy(sold);
  });
}

}  // namespace game
