/*
 * Checks the icon set through the texture it is drawn into: each sprite's cell is scanned pixel by
 * pixel, then names, indices and the coin tag are compared. The world comes first because it
 * registers the icons.
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/ui/SpriteSet.h"
#include "game/ui/GameIcons.h"
#include "tests/support/GameWorld.h"

using engine::ui::Sprite;
using engine::ui::Sprites;
using game::GameIcons;

TEST(GameIcons, EveryIconIsDrawnInItsCellUnderItsName) {
  mftest::GameWorld world;  // registers the game's content
  const engine::Bitmap* tex = engine::TextureStore::Get(Sprites::texture());
  ASSERT_NE(tex, nullptr);
  for (int i = 0; i < GameIcons::Count; ++i) {
    const Sprite& s = Sprites::Get(i);
    ASSERT_TRUE(s) << i;
    int covered = 0, total = 0;
    for (int y = static_cast<int>(s.uvMin.y * tex->height); y < static_cast<int>(s.uvMax.y * tex->height); ++y)
      for (int x = static_cast<int>(s.uvMin.x * tex->width); x < static_cast<int>(s.uvMax.x * tex->width); ++x) {
        ++total;
        // Four bytes a pixel with alpha last: in a texture 8 wide, pixel (2, 1) has its alpha at
        // (1 * 8 + 2) * 4 + 3 = 43.
        covered += tex->rgba[(static_cast<size_t>(y) * static_cast<size_t>(tex->width) + static_cast<size_t>(x)) * 4 + 3] > 128;
      }
    // A cell of no pixels fails here too, since 0 is not greater than 0.
    EXPECT_GT(covered, total / 10) << s.name;
    EXPECT_LT(covered, total) << s.name << " leaves some of its cell clear";
    EXPECT_EQ(Sprites::IndexOf(s.name), i);
  }
  // The numbers the labels use.
  EXPECT_EQ(GameIcons::CoinTag(), "<sprite=4>");
  EXPECT_EQ(Sprites::Get("coin"), Sprites::Get(GameIcons::Coin));
  EXPECT_EQ(Sprites::Get(GameIcons::Ammunition).name, "ammunition");
  EXPECT_EQ(Sprites::Get(GameIcons::HitPoints).name, "hit_points");
  EXPECT_EQ(Sprites::Get(GameIcons::Armor).name, "armor");
  EXPECT_EQ(Sprites::Get(GameIcons::Damage).name, "damage");
  EXPECT_EQ(Sprites::Get(GameIcons::Bin).name, "bin");
  // A second registration of the same set draws it again and refuses nothing.
  GameIcons::Register();
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}
