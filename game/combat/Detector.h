#pragma once
// A soldier's eyes: while `update` is on it casts a ray at every living soldier of the watched
// side, each frame, and keeps the nearest one it sees as Enemy. A soldier is known by its main
// collider (the one rays hit), so a hit needs no search of the hit object's components; and no
// ray is cast at a soldier no nearer than the candidate already found, since what it hit could
// not replace that candidate. The ray towards the one nearest soldier goes first: when it sees
// that soldier, that is the answer, in one ray. The ray goes towards a soldier
// but sees whatever soldier it hits first (someone standing in front is seen instead), measured
// with the distance of the one aimed at. A ray that hits cover, a soldier of the detector's own
// side or a dead one sees nobody: the line is blocked.

#include <vector>

#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace engine {
class Animator;
}

namespace game {

class Soldier;
class Spawner;

class Detector : public Template::Injected<Detector> {
 public:
  // Template data.
  engine::LayerMask _mask = engine::LayerMask::Everything();
  float distance = 50.0f;

  // The opponent seen in the last scan.
  engine::Ref<Soldier> Enemy;
  // Scanning is on.
  bool update = false;

  // Watches `spawner` (the other side) and forgets a dead opponent through its death event.
  void Initialize(Spawner* spawner);
  void ResetEnemy(Soldier* obj);
  Spawner* watched() const { return _spawner.get(); }

  // One scan, as the frame step does it while `update` is on.
  void Scan();

  // While nobody reads Enemy (its owner's target check waits on something else), the frame
  // step leaves its scans out: a scan reads only the scene as it stands, never the last answer,
  // so the one taken before the next read finds what all of them would have. The owner clears
  // it before that read's frame starts.
  void SetUnread(bool unread) { _unread = unread; }
  bool unread() const { return _unread; }

 protected:
  void Update() override;

 private:
  // A watched soldier's aim point and its distance from the eyes (-1: it has none), per scan.
  struct Aim {
    engine::Vector3 point;
    float distance;
  };

  engine::Ref<Spawner> _spawner;
  std::vector<Aim> _aims;
  bool _unread = false;
};

// Hears the soldier's shot event beside the soldier and writes "puff"; kept for templates that
// want the shots in the log.
class AnimatorHandler : public Template::Injected<AnimatorHandler>, public engine::IAnimationEventListener {
 public:
  engine::Ref<engine::Animator> animator;
  void Fire();
  void OnAnimationEvent(const std::string& name) override;
};

}  // namespace game
