/*
 * Holds two process-wide stores: textures, addressed by their index in a slot vector, and the
 * queue of 2D draw lists waiting for the render step. Producers take a list from Add, or build one
 * and Submit it, and fill it with quads. Clear empties the queue and moves the lists' storage to a
 * spare pool, which Add draws from first. Slots are not removed, so a texture id stays valid for
 * the whole run.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

struct Slot {
  Bitmap image;
  uint64_t version = 1;
  std::function<void(Bitmap&)> paint;
  bool stale = false;
};

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots = [] {
    std::vector<Slot> s(1);
    s[0].image = Bitmap{1, 1, {255, 255, 255, 255}};
    return s;
  }();
  return slots;
}

std::vector<DrawList2D>& Queue() {
  static std::vector<DrawList2D> lists;
  return lists;
}

// Lists drawn and cleared, kept for their storage. A few frames' worth at most.
constexpr size_t kSpareLimit = 64;
std::vector<DrawList2D>& Spare() {
  static std::vector<DrawList2D> lists;
  return lists;
}

void Recycle(DrawList2D&& list) {
  // Past the limit the list is left untouched, and its storage goes when the caller removes it
  // from the queue.
  if (Spare().size() >= kSpareLimit) return;
  list.Clear();
  Spare().push_back(std::move(list));
}

}  // namespace

TextureId TextureStore::Create(Bitmap image) {
  Slots().push_back(Slot{std::move(image), 1, {}, false});
  return static_cast<TextureId>(Slots().size() - 1);
}

TextureId TextureStore::CreatePainted(Bitmap image, std::function<void(Bitmap&)> paint) {
  Slots().push_back(Slot{std::move(image), 1, std::move(paint), true});
  return static_cast<TextureId>(Slots().size() - 1);
}

void TextureStore::Invalidate(TextureId id) {
  if (id >= Slots().size()) return;
  Slots()[id].stale = true;
  Slots()[id].version += 1;
}

void TextureStore::Update(TextureId id, Bitmap image) {
  if (id >= Slots().size()) return;
  Slots()[id].image = std::move(image);
  Slots()[id].stale = false;
  Slots()[id].version += 1;
}

const Bitmap* TextureStore::Get(TextureId id) {
  if (id >= Slots().size()) return nullptr;
  Slot& slot = Slots()[id];
  if (slot.stale && slot.paint) {
    // Reset before painting, so an Invalidate made by the painter itself still holds for the next
    // Get.
    slot.stale = false;
    // The painter may create textures itself: the slot's address is not kept across the call.
    std::function<void(Bitmap&)> paint = slot.paint;
    // The pixels are moved out while they are painted, so a nested Get of this id would see none.
    // Afterwards the slot is looked up again by index, since a Create inside the painter may have
    // moved it.
    Bitmap image = std::move(slot.image);
    paint(image);
    Slots()[id].image = std::move(image);
  }
  // This points into the slot vector, so a later Create can leave it dangling.
  return &Slots()[id].image;
}

uint64_t TextureStore::Version(TextureId id) { return id < Slots().size() ? Slots()[id].version : 0; }

size_t TextureStore::count() { return Slots().size(); }

void DrawList2D::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

void DrawList2D::AddQuad(Vector3 bl, Vector3 br, Vector3 tr, Vector3 tl, Vector2 uvMin, Vector2 uvMax, Color color,
                         TextureId texture) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({bl, {uvMin.x, uvMin.y}, color});
  vertices.push_back({br, {uvMax.x, uvMin.y}, color});
  vertices.push_back({tr, {uvMax.x, uvMax.y}, color});
  vertices.push_back({tl, {uvMin.x, uvMax.y}, color});
  auto first = static_cast<uint32_t>(indices.size());
  // Two triangles sharing the bl-tr diagonal. With 4 vertices already in the list, base is 4 and
  // the indices are 4, 5, 6, 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  // Consecutive quads of one texture share a command.
  if (!commands.empty() && commands.back().texture == texture && !commands.back().clip &&
      commands.back().firstIndex + commands.back().indexCount == first) {
    // A command covering indices 0 to 5 meets a quad starting at 6 and grows to 12 indices. A
    // clipped command is not extended, as this quad has no clip.
    commands.back().indexCount += 6;
  } else {
    commands.push_back({texture, first, 6, false, {}});
  }
}

void DrawList2D::AddRect(Rect r, Color color, TextureId texture, Vector2 uvMin, Vector2 uvMax) {
  AddQuad({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}, uvMin,
          uvMax, color, texture);
}

void Draw2DQueue::Submit(DrawList2D list) {
  // The render step draws (or, headless, drops) the lists; it must exist for that.
  if (Engine::Exists()) Engine::Current().Get<RenderSystem>();
  Queue().push_back(std::move(list));
}

DrawList2D& Draw2DQueue::Add() {
  if (Engine::Exists()) Engine::Current().Get<RenderSystem>();
  auto& spare = Spare();
  if (spare.empty()) return Queue().emplace_back();
  DrawList2D& list = Queue().emplace_back(std::move(spare.back()));
  spare.pop_back();
  // Everything but the (empty) vectors back to a new list's values.
  list.worldSpace = false;
  list.localToWorld = Matrix4x4::Identity();
  list.sortingOrder = 0;
  list.layer = 0;
  return list;
}

void Draw2DQueue::DropLast() {
  auto& queue = Queue();
  if (queue.empty()) return;
  Recycle(std::move(queue.back()));
  queue.pop_back();
}

std::vector<DrawList2D>& Draw2DQueue::Lists() { return Queue(); }

void Draw2DQueue::Clear() {
  // Recycle moves the contents out at most; the entries themselves go with the clear below.
  for (DrawList2D& list : Queue()) Recycle(std::move(list));
  Queue().clear();
}

}  // namespace engine
