#pragma once
// A textured, coloured quad in the object's xy plane facing -z (towards a default camera),
// `size` world units large, centred on the object.

#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  TextureId texture = 0;  // 0: plain white
  Rect uvRect{0, 0, 1, 1};
  Vector2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }

  Bounds bounds() const override;
  RendererKind rendererKind() const override { return RendererKind::Sprite; }
  // The quad's local-to-world matrix: the transform with the size folded in.
  Matrix4x4 quadMatrix() const;

 private:
  Color _color = Color::white();
};

}  // namespace engine
