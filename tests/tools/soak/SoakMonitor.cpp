#include "tests/tools/soak/SoakMonitor.h"

#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace soak {

void SoakMonitor::Keep(std::vector<Fault> found) {
  if (found.empty()) return;
  const bool scene = engine::SceneManager::HasActiveScene();
  for (Fault& f : found)
    _faults.push_back({std::move(f), engine::Time::frameCount(), engine::Time::frameCount() - _sceneLoadedAt,
                       scene ? engine::SceneManager::GetActiveScene().buildIndex() : -1, _level});
}

void SoakMonitor::OnSceneBuilt(engine::Scene& scene) {
  // The count belongs to the scene being loaded: its level, its first frame.
  _sceneLoadedAt = engine::Time::frameCount();
  if (levelInPlay) _level = levelInPlay();
  Keep(_objects.OnSceneBuilt(scene));
  if (sceneBuilt) sceneBuilt(scene);
}

void SoakMonitor::OnSceneLoaded(engine::Scene& scene) {
  _sceneLoadedAt = engine::Time::frameCount();
  if (levelInPlay) _level = levelInPlay();
  _parts = SceneParts::Of(scene);
  _money.OnSceneLoaded(scene);
}

void SoakMonitor::OnEndOfFrame() {
  if (!engine::SceneManager::HasActiveScene()) return;
  const engine::Scene& scene = engine::SceneManager::GetActiveScene();
  ++_framesChecked;
  // Anything a level makes after its load (at the start tap, with a wave) is found within half a
  // second; the checks themselves walk only the pieces.
  if ((engine::Time::frameCount() - _sceneLoadedAt) % 30 == 0) _parts = SceneParts::Of(scene);
  Keep(CheckBoard(scene, _parts));
  Keep(_money.Check(_parts));
  Keep(CheckSoldiers(_parts));
}

}  // namespace soak
