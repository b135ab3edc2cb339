#pragma once
// A rectangle of a texture that an image or a rich-text label draws. A value: copy it freely.
// The empty sprite draws the white texture, so an image without a sprite is a flat colour.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

struct Sprite {
  TextureId texture = 0;
  Vector2 uvMin{0.0f, 0.0f};
  Vector2 uvMax{1.0f, 1.0f};
  Vector2 size{0.0f, 0.0f};  // pixels of the texture it covers
  Vector4 border;            // pixels kept unstretched by a sliced image: left, bottom, right, top
  std::string name;

  explicit operator bool() const { return texture != 0; }
  float aspect() const { return size.y > 0.0f ? size.x / size.y : 1.0f; }
  bool operator==(const Sprite& o) const { return texture == o.texture && uvMin == o.uvMin && uvMax == o.uvMax; }
};

}  // namespace engine::ui
