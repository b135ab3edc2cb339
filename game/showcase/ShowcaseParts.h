#pragma once
// Small pieces the framework showcases (cards, samples, menu) share: a lit stage seen by the
// portrait camera, coloured primitives, and the screen point of a UI element or a world point.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Scene;
class Transform;
enum class PrimitiveType;
}  // namespace engine

namespace game::showcase {

std::shared_ptr<engine::Material> Coloured(engine::Color c, float gloss = 0.4f);
engine::GameObject* Primitive(engine::PrimitiveType type, std::string name, engine::Vector3 at, engine::Vector3 scale,
                              engine::Color color, engine::Transform* parent = nullptr);
// A main camera at `eye` looking at `at`, a sun with soft shadows, and a ground that takes them.
void BuildStage(engine::Scene& scene, engine::Vector3 eye, engine::Vector3 at, engine::Color ground);
// Pixels of an overlay canvas element's centre, and of a world point through the main camera.
engine::Vector2 ScreenOfElement(engine::Transform* element);
engine::Vector2 ScreenOfWorld(engine::Vector3 world);

}  // namespace game::showcase
