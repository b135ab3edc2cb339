#pragma once
// Draws a mesh with the object's transform.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

  Bounds bounds() const override;
  RendererKind rendererKind() const override { return RendererKind::Mesh; }

 private:
  std::shared_ptr<const Mesh> _mesh;
};

class GameObject;
class Transform;

// A new object with a MeshRenderer of the primitive's shared mesh and a default material of
// its own colour, like the primitives of a level's blocking-out.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr);

}  // namespace engine
