#include "game/board/TrashSell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/MovingObject.h"
#include "game/board/Table.h"

namespace game {

using Template::MoneySystem;

void TrashSell::Declare(Template::Declarer<TrashSell>& d) { d.In<&TrashSell::table>(); }

void TrashSell::Update() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  if (!events) return;
  for (const engine::ui::RaycastResult& hit : events->RaycastAll(engine::Input::pointerPosition())) {
    engine::GameObject* go = hit.gameObject.get();
    TrashSell* area = go ? go->GetComponent<TrashSell>() : nullptr;
    if (!area) continue;
    if (area != this) return;  // another sell area took this release
    game::Table* board = table.get();
    MovingObject* piece = board ? board->currentmMovingObject.get() : nullptr;
    // Only a piece that is on the board: one already sold, or flying into a merge, has no cell
    // and would be paid for twice.
    if (!piece || !piece->lastCell()) return;
    engine::Tweens::PunchScale(transform(), engine::Vector3::one() * 0.05f, 0.1f, 10, 1.0f);
    piece->UpdateCell(nullptr);
    MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + kRefund);
    ++_sold;
    engine::Ref<engine::GameObject> sold(piece->gameObject());
    engine::Tweens::Scale(piece->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([sold] {
      engine::Destroy(sold);
    });
    return;
  }
}

}  // namespace game
