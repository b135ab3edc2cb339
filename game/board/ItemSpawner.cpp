/*
 * Turns the number in SpawnButton::Index into a new piece on a given cell. CreateObject settles
 * the template, instantiates it at the cell's point, raises whichever tutorial hint applies, and
 * then hands the piece to the cell and pops it in. In the tutorial scene, tutor and positions
 * carry what has already been bought from one call to the next.
 */
#include "game/board/ItemSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Tutorial.h"

namespace game {

int ItemSpawner::Draw(const std::vector<float>& weights, float r) {
  float sum = 0.0f;
  int lastPositive = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (weights[i] > 0.0f) lastPositive = static_cast<int>(i);
    // With weights 0.5, 0, 0.5 and r = 0.5 the sums are 0.5, 0.5 and 1, so index 2 is drawn; the
    // strict comparison passes over the zero weight.
    if (sum > r) return static_cast<int>(i);
  }
  // Empty or all-zero weights give 0, which CreateObject still checks against the number of
  // templates.
  return lastPositive >= 0 ? lastPositive : 0;
}

MovingObject* ItemSpawner::CreateObject(Cell* cell) {
  if (!cell) return nullptr;
  int key = SpawnButton::Index;
  if (key == -1) key = Draw(randomPercent, engine::Random::Range(0.0f, 1.0f));
  // Until the first tutorial piece exists this overrides both the button's choice and the draw.
  if (!tutor && Tutorial::IsTutorialScene) key = 0;
  if (key < 0 || static_cast<size_t>(key) >= _movingObjectPrefab.size() || !_movingObjectPrefab[key]) {
    engine::Log::Error("ItemSpawner: no piece template at index " + std::to_string(key) + " (there are " +
                       std::to_string(_movingObjectPrefab.size()) + ")");
    return nullptr;
  }
  engine::Transform* at = cell->Point() ? cell->Point() : cell->transform();
  engine::GameObject* go = engine::Instantiate(_movingObjectPrefab[key], at->position(), at->rotation(), nullptr);
  MovingObject* piece = go ? go->GetComponent<MovingObject>() : nullptr;
  if (!piece) {
    engine::Log::Error("ItemSpawner: template " + std::to_string(key) + " made no piece");
    if (go) engine::Destroy(go);
    return nullptr;
  }

  // Tested before the block below sets tutor, so the first tutorial piece raises only the throw
  // hint and is not recorded in positions.
  if (tutor && Tutorial::IsTutorialScene) {
    auto found = positions.find(key);
    if (found != positions.end()) {
      MovingObject* earlier = nullptr;
      // References that read null are passed over. The new piece is recorded only if no earlier
      // one of its template is left; otherwise the two positions go to the merge hint.
      for (const engine::Ref<MovingObject>& p : found->second)
        if ((earlier = p.get())) break;
      if (earlier) {
        if (Tutorial::ShowTutorial3.HasListeners())
          Tutorial::ShowTutorial3.Invoke(earlier->transform()->position(), piece->transform()->position());
      } else {
        found->second.emplace_back(piece);
      }
    } else {
      positions[key] = {engine::Ref<MovingObject>(piece)};
    }
  }
  if (key == 0 && Tutorial::IsTutorialScene && !tutor) {
    if (Tutorial::ShowTutorial2.HasListeners()) Tutorial::ShowTutorial2.Invoke(piece->transform()->position());
    tutor = true;
  }

  cell->SetObject(piece);
  // Starts from zero so that the tween grows the piece in; OutBack runs slightly past full size
  // before settling at 1.
  piece->transform()->SetLocalScale(engine::Vector3::zero());
  engine::Tweens::Scale(piece->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
  return piece;
}

}  // namespace game
