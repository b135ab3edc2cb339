/*
 * Draws three rays from the object's position, returning early while debug drawing is off.
 */
#include "framework/devtools/test.h"

#include "engine/core/Transform.h"
#include "engine/render/Debug.h"

namespace Template {

void test::Update() {
  if (!engine::Debug::drawEnabled()) return;
  engine::Vector3 origin = transform()->position();
  engine::Vector3 n1 = v1.normalized();
  engine::Vector3 n2 = v2.normalized();
  engine::Debug::DrawRay(origin, n1, engine::Color::red());
  engine::Debug::DrawRay(origin, n2, engine::Color::blue());
  // (0.6, 0.8, 0) and (1, 0, 0) multiply to (0.6, 0, 0), drawn as (-1, 0, 0).
  engine::Debug::DrawRay(origin, -engine::Vector3::Scale(n1, n2).normalized(), engine::Color(1, 0, 1, 1));
}

}  // namespace Template
