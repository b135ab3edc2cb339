/*
 * Ties a board cell to its piece and eases the tile's colour between plain and highlighted.
 * SetObject links both sides: the cell keeps a reference, and the piece is told its cell and the
 * position to go to.
 */
#include "game/board/Cell.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/board/MovingObject.h"

namespace game {

void Cell::OnSyncStart() {
  if (engine::MeshRenderer* r = renderer.get()) r->material()->SetColor(disabled1);
}

void Cell::SetObject(game::MovingObject* movingObject) {
  _movingObject.Reset(movingObject);
  // Passing null only empties the cell; the piece that was here is not told.
  if (!movingObject) return;
  movingObject->UpdateCell(this);
  engine::Transform* at = point ? point.get() : transform();
  movingObject->UpdateTarget(at->position());
}

void Cell::ForgetItem() { _movingObject.Reset(); }

void Cell::CustomUpdate(bool target) {
  engine::MeshRenderer* r = renderer.get();
  if (!r) return;
  const auto& material = r->material();
  // A frame of 0.02 s covers 20% of the remaining way; from 0.1 s up the clamp lands it on the
  // target colour at once.
  const float k = engine::Mathf::Clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  material->SetColor(engine::Color::Lerp(material->color(), target ? enabled1 : disabled1, k));
}

}  // namespace game
