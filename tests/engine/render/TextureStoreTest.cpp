// Painted textures: pixels made at the first read after creation or invalidation, never before.

#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"

using namespace engine;

namespace {

TEST(TextureStore, APaintedTextureIsPaintedAtItsFirstReadAndAgainOnlyAfterAnInvalidate) {
  int paints = 0;
  TextureId id = TextureStore::CreatePainted(Bitmap{1, 1, {0, 0, 0, 0}}, [&](Bitmap& img) {
    ++paints;
    img.rgba[0] = static_cast<uint8_t>(paints);  // keeps what it painted before, adds to it
  });
  const uint64_t made = TextureStore::Version(id);
  EXPECT_EQ(paints, 0) << "nothing is painted until the pixels are read";

  EXPECT_EQ(TextureStore::Get(id)->rgba[0], 1);
  EXPECT_EQ(TextureStore::Get(id)->rgba[0], 1);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(TextureStore::Version(id), made) << "painting what was asked for is not a change";

  TextureStore::Invalidate(id);
  TextureStore::Invalidate(id);
  EXPECT_GT(TextureStore::Version(id), made) << "backends see the change at once and upload again";
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(TextureStore::Get(id)->rgba[0], 2);
  EXPECT_EQ(paints, 2) << "two invalidations before a read paint once";

  // An update replaces the pixels outright; the painter waits for the next invalidation.
  TextureStore::Update(id, Bitmap{1, 1, {9, 9, 9, 9}});
  EXPECT_EQ(TextureStore::Get(id)->rgba[0], 9);
  EXPECT_EQ(paints, 2);
  TextureStore::Invalidate(TextureStore::count() + 5);  // past the end: ignored
}

TEST(TextureStore, APainterMayMakeTexturesOfItsOwn) {
  TextureId inner = 0;
  TextureId id = TextureStore::CreatePainted(Bitmap{1, 1, {0, 0, 0, 0}}, [&](Bitmap& img) {
    // The store grows under the painter: the slot being painted must not move with it.
    for (int i = 0; i < 64; ++i) inner = TextureStore::Create(Bitmap{1, 1, {1, 2, 3, 4}});
    img.rgba[0] = 200;
  });
  EXPECT_EQ(TextureStore::Get(id)->rgba[0], 200);
  EXPECT_EQ(TextureStore::Get(inner)->rgba[2], 3);
}

}  // namespace
