/*
 * Places a mesh's local bounds in the world and builds ready-to-draw primitive objects.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  // Without a mesh the box has no size but still sits at the object.
  if (!_mesh) return Bounds(transform()->position(), Vector3::zero());
  return TransformBounds(_mesh->bounds(), transform()->localToWorldMatrix());
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent) {
  auto mesh = Mesh::Primitive(type);
  GameObject* go = GameObject::Create(name.empty() ? mesh->name : std::move(name), parent);
  go->AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
    r.SetMesh(mesh);
    // A material for each object, so that colouring one leaves the others alone, though they share
    // the mesh.
    r.SetMaterial(std::make_shared<Material>());
  });
  return go;
}

}  // namespace engine
