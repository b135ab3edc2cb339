/*
 * Runs the cards, samples and menu showcases in their self-playing mode and checks how they end.
 * The builders get true as their second argument and then act without input while the world steps
 * through game time. The fixture's tests read the final objects, texts, money and log; the last
 * test runs the same scenes with an offscreen renderer and looks for the screenshots they save.
 * Renderer and screenshot folder must be set before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/cards/DragAndDrop.h"
#include "game/showcase/CardsScene.h"
#include "game/showcase/MenuScene.h"
#include "game/showcase/SamplesScene.h"
#include "tests/support/GameWorld.h"

using namespace engine;

namespace {

// Runs a showcase as `--autoplay` would, for ten seconds of game time.
class Autoplayed : public ::testing::Test {
 protected:
  mftest::GameWorld world;

  // The lambda adapts the two-argument builder to the one-argument form a SceneEntry takes. Checks
  // made after this see the end state, not the steps in between.
  void Run(void (*build)(Scene&, bool), const char* name) {
    world.engine().LoadSceneNow(SceneEntry{name, [build](Scene& scene) { build(scene, true); }});
    world.StepSeconds(10.0);
  }
  std::string TextOf(const char* object) {
    GameObject* go = world.scene().Find(object);
    if (!go) return "<no " + std::string(object) + ">";
    auto* t = go->GetComponent<ui::TextGraphic>();
    return t ? t->text() : "<no text>";
  }
};

}  // namespace

TEST_F(Autoplayed, CardsMergeAndTheCannonShakesForTheDroppedThree) {
  Run(&game::BuildCardsShowcase, "cards");
  std::vector<game::DragAndDrop*> left = world.scene().FindObjectsOfType<game::DragAndDrop>();
  // Stops on any other count, because the lines below index the first element: 4 - 2 - 1 leaves
  // one card.
  ASSERT_EQ(left.size(), 1u) << "four cards: two merged away, the 3 consumed by the cannon";
  EXPECT_EQ(left[0]->Value().value, 1);
  EXPECT_TRUE(left[0]->IsFollowingSlot()) << "the last one glided back after its drop on nothing";
  EXPECT_EQ(TextOf("Status"), "Cannon shook for 3.0 s");
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

TEST_F(Autoplayed, SamplesWalkTheirSquareAndTheMoneyIsPutBack) {
  // Set before the showcase starts, and different from the amounts it uses, so the final check can
  // tell the player's own money from the sample's.
  Template::MoneySystem::SetPlayerMoney(321);
  Run(&game::BuildSamplesShowcase, "samples");
  struct Mover {
    const char* name;
    float startX;
  };
  for (Mover m : {Mover{"Injected", -2.0f}, Mover{"Single", 0.0f}, Mover{"Signalled", 2.0f}}) {
    GameObject* go = world.scene().Find(m.name);
    ASSERT_NE(go, nullptr) << m.name;
    // Right 1, up 1, left 1, down 0.5, up and down together, down 0.5: back where it began.
    EXPECT_NEAR(go->transform()->position().x, m.startX, 0.02f) << m.name;
    EXPECT_NEAR(go->transform()->position().y, 3.0f, 0.02f) << m.name;
  }
  // The sum runs 45, 25, 5; the next spending is refused and changes nothing, then 50 is added to
  // make 55.
  EXPECT_EQ(TextOf("Money"), "55") << "45, twice -20, one refused, +50";
  EXPECT_EQ(world.log().Count(LogLevel::Info, "Crate"), 1) << "the rigid body sample named its object";
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
  // Leaving the scene is what restores the money, so this comes after the checks that still need
  // the scene's objects.
  world.engine().LoadEmptyScene("After");
  EXPECT_EQ(Template::MoneySystem::PlayerMoney(), 321);
}

TEST_F(Autoplayed, TheMenuStartsTheLevelAndTheSampleEndsItWon) {
  Run(&game::BuildMenuShowcase, "menu");
  EXPECT_EQ(Template::UIConteroller::CurrentState(), Template::EUIState::Game);
  EXPECT_EQ(TextOf("Result"), "<color=#7CFC7C>Level won</color>");
  EXPECT_EQ(world.scene().Find("Start Menu"), nullptr) << "the menu left";
  EXPECT_EQ(world.scene().Find("Banner Canvas"), nullptr) << "the level-flow sample hid its banner at the end";
  EXPECT_EQ(TextOf("Current"), "1");
  EXPECT_EQ(TextOf("Next"), "2");
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

// Checks that the files exist, not what they show. The names in each list are the shots the
// showcase must have taken within nine seconds.
TEST(FrameworkShowcases, WriteTheirScreenshotsThroughTheOffscreenRenderer) {
  struct Case {
    const char* name;
    void (*build)(Scene&, bool);
    std::vector<const char*> shots;
  };
  std::vector<Case> cases = {
      {"cards", &game::BuildCardsShowcase,
       {"cards_start", "cards_made", "cards_merged", "cards_dragged", "cards_cannon", "cards_back"}},
      {"samples", &game::BuildSamplesShowcase,
       {"samples_start", "samples_right", "samples_square", "samples_pool", "samples_money_low", "samples_money_ok"}},
      {"menu", &game::BuildMenuShowcase, {"menu_start", "menu_game", "menu_progress", "menu_win"}},
  };
  for (Case& c : cases) {
    mftest::GameWorld world;
    std::string why;
    auto backend = EglOffscreenBackend::Create(540, 960, 0, &why);
    // Leaves the whole test, remaining showcases included, and reports it as skipped: a machine
    // without such a context says nothing about the scenes.
    if (!backend) GTEST_SKIP() << "EGL cannot create an offscreen OpenGL ES 3 context here: " << why;
    auto& render = world.engine().Get<RenderSystem>();
    render.SetBackend(std::move(backend));
    render.SetDrawOnDemand(true);
    auto dir = world.profile() / "shots";
    // Set before the load, since the first shot belongs to the start of the showcase.
    world.engine().SetScreenshotDir(dir);
    // Copies the builder pointer into the lambda, so the scene entry does not depend on the loop's
    // case.
    world.engine().LoadSceneNow(SceneEntry{c.name, [build = c.build](Scene& scene) { build(scene, true); }});
    world.StepSeconds(9.0);
    for (const char* shot : c.shots)
      EXPECT_TRUE(std::filesystem::exists(dir / (std::string(shot) + ".png"))) << c.name << ": " << shot;
    // Unlike the tests above, this one lets warnings pass.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0) << c.name;
  }
}
