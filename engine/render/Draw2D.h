#pragma once
// The seam between whatever draws in 2D (the UI, debug text) and the render backends.
// Producers fill DrawList2Ds each frame before the render step and submit them; the backend
// draws screen lists after the 3D scene (in sorting order) and world lists inside the scene.
// Textures are kept as CPU images here; a backend uploads them when their version changes.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using TextureId = uint32_t;  // 0 is a 1x1 white texture that always exists

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up
};

class TextureStore {
 public:
  static TextureId Create(Bitmap image);
  // A texture whose pixels are made when first read: `paint` brings the kept image up to date
  // at the first Get after Create or Invalidate, so a run that never draws it never pays.
  static TextureId CreatePainted(Bitmap image, std::function<void(Bitmap&)> paint);
  // The painted texture is out of date: its version moves now, its painter runs at the next Get.
  static void Invalidate(TextureId id);
  static void Update(TextureId id, Bitmap image);
  static const Bitmap* Get(TextureId id);
  // Bumped by every Update, so backends know when to upload again.
  static uint64_t Version(TextureId id);
  static size_t count();
};

struct Vertex2D {
  Vector3 position;  // pixels, bottom-left origin (screen lists) or the list's local units (world lists)
  Vector2 uv;
  Color color;
};

struct DrawCommand2D {
  TextureId texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;
  Rect clipRect;  // same units as the vertices
};

struct DrawList2D {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand2D> commands;
  bool worldSpace = false;
  Matrix4x4 localToWorld = Matrix4x4::Identity();  // world lists only
  int sortingOrder = 0;
  int layer = 0;  // world lists: drawn by the cameras whose culling mask holds it

  void Clear();
  // Corners counter-clockwise from the bottom-left; uv from uvMin (bottom-left) to uvMax.
  void AddQuad(Vector3 bl, Vector3 br, Vector3 tr, Vector3 tl, Vector2 uvMin, Vector2 uvMax, Color color,
               TextureId texture = 0);
  void AddRect(Rect r, Color color, TextureId texture = 0, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
};

// What has been submitted for this frame; the backend draws and clears it. Cleared lists keep
// their storage for the next frame's Add, so a steady UI allocates nothing per frame.
class Draw2DQueue {
 public:
  static void Submit(DrawList2D list);
  // A new, empty list at the end of the queue, its vectors reused from a list drawn earlier.
  // The reference holds until the next Add, Submit or Clear.
  static DrawList2D& Add();
  // Takes back the last list added (it turned out empty), keeping its storage.
  static void DropLast();
  static std::vector<DrawList2D>& Lists();
  static void Clear();
};

}  // namespace engine
