#pragma once
// One cell of the board: a tile that lights up under the pointer and holds at most one piece.

#include "engine/core/Math.h"
#include "framework/di/Injected.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class MovingObject;

class Cell : public Template::Injected<Cell> {
 public:
  // Template data: the tile whose own material colour is animated, and where a piece stands.
  engine::Ref<engine::MeshRenderer> renderer;
  engine::Ref<engine::Transform> point;
  engine::Color enabled1{0.4607067f, 0.5191801f, 0.8207547f, 1.0f};
  engine::Color disabled1{0.7054557f, 0.7830189f, 0.7691794f, 1.0f};

  engine::Transform* Point() const { return point.get(); }
  game::MovingObject* MovingObject() const { return _movingObject.get(); }

  // Takes the piece: it belongs here from now on and glides to the point.
  virtual void SetObject(game::MovingObject* movingObject);
  void ForgetItem();
  // Moves the tile's colour toward the highlight (target) or the plain colour, once a frame.
  void CustomUpdate(bool target);

 protected:
  void OnSyncStart() override;

 private:
  engine::Ref<game::MovingObject> _movingObject;
};

}  // namespace game
