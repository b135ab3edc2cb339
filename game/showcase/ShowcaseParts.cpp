/*
 * Stage-building helpers and screen-point lookups that other scenes call. BuildStage sets up the
 * camera, sun and ground, making the ground through Primitive, which takes its material from
 * Coloured. The two ScreenOf functions go the other way, turning something already placed into a
 * pixel position. Nothing is kept between calls.
 */
#include "game/showcase/ShowcaseParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace game::showcase {

using namespace engine;

std::shared_ptr<Material> Coloured(Color c, float gloss) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* Primitive(PrimitiveType type, std::string name, Vector3 at, Vector3 scale, Color color, Transform* parent) {
  GameObject* go = CreatePrimitive(type, std::move(name), parent);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(scale);
  // A new material is made for each primitive, so recolouring one through it leaves the others
  // alone.
  go->GetComponent<MeshRenderer>()->SetSharedMaterial(Coloured(color));
  return go;
}

void BuildStage(Scene& scene, Vector3 eye, Vector3 at, Color ground) {
  GameObject* camGo = scene.CreateGameObject("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->fieldOfView = 55.0f;
  camGo->transform()->SetPosition(eye);
  camGo->transform()->LookAt(at);

  GameObject* sun = scene.CreateGameObject("Directional Light");
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.05f;
  sun->transform()->SetEulerAngles({52, -35, 0});
  RenderSettings::Reset();

  GameObject* floor = Primitive(PrimitiveType::Plane, "Ground", {0, 0, 10}, {4.0f, 1, 4.0f}, ground);
  floor->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
}

// An element that is null or has no RectTransform gives (0, 0), which a caller cannot tell from a
// real point there.
Vector2 ScreenOfElement(Transform* element) {
  auto* rect = dynamic_cast<ui::RectTransform*>(element);
  if (!rect) return {};
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 are diagonal opposites, so their mean is the centre even for a rotated
  // element: (100, 200) and (300, 260) give (200, 230).
  return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
}

Vector2 ScreenOfWorld(Vector3 world) {
  Camera* cam = Camera::main();
  if (!cam) return {};
  return Vector2(cam->WorldToScreenPoint(world));
}

}  // namespace game::showcase
