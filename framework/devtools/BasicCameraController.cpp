#include "framework/devtools/BasicCameraController.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "framework/utils/InputNormalized.h"

namespace Template {

void BasicCameraController::Start() {
  _tr = transform();
  _previousPos = InputNormalized::GetMousePos();
}

void BasicCameraController::Update() {
  // A new drag starts from where it was pressed, not from where the last one ended.
  if (engine::Input::GetMouseButtonDown(0)) _previousPos = InputNormalized::GetMousePos();
  if (!engine::Input::GetMouseButton(0)) return;

  engine::Vector2 p = InputNormalized::GetMousePos();
  engine::Vector2 d = p - _previousPos;
  engine::Vector3 direction = -(_tr->right() * d.x + _tr->up() * d.y);
  direction.y = 0.0f;
  // Normalised, so the speed is the same for a flick and a crawl.
  direction = direction.normalized();
  _tr->SetPosition(_tr->position() + direction * engine::Time::deltaTime() * Speed);
  _previousPos = p;
}

}  // namespace Template
