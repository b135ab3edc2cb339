// What the player sees and hears when the board and the supply answer: refusals, greyed
// buttons, the counter's punch and floating amounts, the sell area under a held piece.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/BoardNotice.h"
#include "game/board/FeedbackTour.h"
#include "game/scenes/LevelScene.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/FloatingAmount.h"
#include "game/ui/MoneyFeedback.h"
#include "tests/game/board/LevelFixture.h"
#include "tests/support/GameWorld.h"

using namespace game;
using boardtest::LevelFixture;
using Template::MoneySystem;

namespace {

class FeedbackFixture : public LevelFixture {
 protected:
  // The texts floating now, with their screen points.
  std::vector<std::pair<std::string, engine::Vector2>> Floating() {
    std::vector<std::pair<std::string, engine::Vector2>> out;
    engine::GameObject* layer = world.scene().Find("Floating Amounts");
    if (!layer) return out;
    for (int i = 0; i < layer->transform()->childCount(); ++i) {
      engine::Transform* t = layer->transform()->GetChild(i);
      if (auto* label = t->gameObject()->GetComponent<engine::ui::RichTextLabel>())
        out.emplace_back(label->text(), engine::Vector2{t->position().x, t->position().y});
    }
    return out;
  }
  MoneyFeedback* Counter() { return world.scene().FindObjectOfType<MoneyFeedback>(); }
  TrashSell* Bin() { return world.scene().FindObjectOfType<TrashSell>(); }
  void FillBoard() {
    for (int k = 0; k < 9; ++k) Put(boardtest::Kit, k, k % 3);
    world.Step(2);
  }
};

float Distance(engine::Vector2 a, engine::Vector2 b) { return (a - b).magnitude(); }

}  // namespace

TEST_F(FeedbackFixture, ARefusedBuyShakesItsButtonPlaysTheRefusalAndChargesNothing) {
  const struct {
    const char* what;
    Refusal why;
  } cases[] = {{"too little money", Refusal::Money}, {"a busy board", Refusal::BoardBusy},
               {"a full board", Refusal::BoardFull}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh level for each case
    SpawnButton* weapon = Buttons()[0];
    if (c.why == Refusal::Money) MoneySystem::SetPlayerMoney(weapon->price - 1);
    if (c.why == Refusal::BoardFull) FillBoard();
    if (c.why == Refusal::BoardBusy) {
      // A merge is running and a purchase already waits for it: the board takes no other.
      Put(boardtest::Weapon, 0);
      Put(boardtest::Weapon, 8);
      DragCells(8, 0);
      world.Click(ScreenOfUI(weapon));
      ASSERT_TRUE(Table::busy);
    }
    const int money = MoneySystem::PlayerMoney();
    const int refusals = weapon->Refusals();
    const engine::Vector3 rest = weapon->transform()->position();
    world.PointerMove(ScreenOfUI(weapon));
    world.PointerDown(ScreenOfUI(weapon));
    world.Step();
    world.PointerUp(ScreenOfUI(weapon));
    world.Step();
    EXPECT_EQ(weapon->Refusals(), refusals + 1);
    EXPECT_EQ(weapon->LastRefusal(), c.why);
    EXPECT_EQ(MoneySystem::PlayerMoney(), money);
    EXPECT_TRUE(weapon->refuseSource->isPlaying());
    world.Step(3);
    EXPECT_GT((weapon->transform()->position() - rest).magnitude(), 1.0f) << "no shake";
    // Sideways only, and back at rest when it ends.
    EXPECT_FLOAT_EQ(weapon->transform()->position().y, rest.y);
    world.StepSeconds(weapon->shakeSeconds + 0.05);
    EXPECT_LT((weapon->transform()->position() - rest).magnitude(), 1e-3f);
    // Only a full board is named on the board.
    BoardNotice* notice = world.scene().FindObjectOfType<BoardNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->IsShowing(), c.why == Refusal::BoardFull);
    if (c.why == Refusal::BoardFull) {
      EXPECT_EQ(notice->text(), "Board full");
    }
  }
}

TEST_F(FeedbackFixture, AnAcceptedBuyPlaysNoRefusalAndAFullBoardsNoticeFadesAway) {
  SpawnButton* weapon = Buttons()[0];
  world.Click(ScreenOfUI(weapon));
  EXPECT_EQ(weapon->LastRefusal(), Refusal::None);
  EXPECT_FALSE(weapon->refuseSource->isPlaying());
  EXPECT_TRUE(weapon->_source->isPlaying());

  FillBoard();
  world.Click(ScreenOfUI(weapon));
  BoardNotice* notice = world.scene().FindObjectOfType<BoardNotice>();
  EXPECT_TRUE(notice->IsShowing());
  world.StepSeconds(BoardNotice::kSeconds + 0.1);
  EXPECT_FALSE(notice->IsShowing());
}

TEST_F(FeedbackFixture, ButtonsThatCannotBuyAreGreyedAsAWhole) {
  world.Step();
  std::vector<SpawnButton*> buttons = Buttons();
  auto* image = buttons[0]->GetComponent<engine::ui::Image>();
  auto* name = buttons[0]->gameObject()->transform()->Find("Name")->gameObject()->GetComponent<engine::ui::RichTextLabel>();
  const engine::Color built = image->color();
  const engine::Color nameBuilt = name->color();
  for (SpawnButton* b : buttons) EXPECT_FALSE(b->IsGreyed());

  // 90: the 70 and 80 buttons can buy, the 100 one cannot.
  MoneySystem::SetPlayerMoney(90);
  world.Step();
  EXPECT_TRUE(buttons[0]->IsGreyed());
  EXPECT_FALSE(buttons[1]->IsGreyed());
  EXPECT_FALSE(buttons[2]->IsGreyed());
  EXPECT_NE(image->color(), built);
  EXPECT_NE(name->color(), nameBuilt);  // the whole button, not only its price
  EXPECT_LT(image->color().r + image->color().g + image->color().b, built.r + built.g + built.b);

  MoneySystem::SetPlayerMoney(5000);
  world.Step();
  EXPECT_FALSE(buttons[0]->IsGreyed());
  EXPECT_EQ(image->color(), built);
  EXPECT_EQ(name->color(), nameBuilt);

  // A full board greys them all, whatever the money.
  FillBoard();
  for (SpawnButton* b : buttons) EXPECT_TRUE(b->IsGreyed());
}

TEST_F(FeedbackFixture, EveryMoneyChangePunchesTheCounterAndFloatsTheDifferenceFromWhereItWasMade) {
  MoneyFeedback* counter = Counter();
  ASSERT_NE(counter, nullptr);
  // The level's starting amount is where it begins, not a change.
  EXPECT_EQ(counter->Floated(), 0);
  EXPECT_TRUE(Floating().empty());
  engine::Transform* panel = counter->punchTarget.get();
  ASSERT_NE(panel, nullptr);

  // A purchase: "−100" from its button.
  SpawnButton* weapon = Buttons()[0];
  world.Click(ScreenOfUI(weapon));
  EXPECT_EQ(counter->LastDelta(), -100);
  auto floating = Floating();
  ASSERT_EQ(floating.size(), 1u);
  EXPECT_EQ(floating[0].first, "\xE2\x88\x92" "100 <sprite=4>");
  EXPECT_LT(Distance(floating[0].second, MoneyFeedback::TopOf(weapon->transform())), 12.0f);
  EXPECT_GT(MoneyFeedback::TopOf(weapon->transform()).y, ScreenOfUI(weapon).y + 20.0f) << "from the top edge";
  world.Step(2);
  EXPECT_GT(panel->localScale().x, 1.01f) << "the counter punches";
  // It rises.
  world.StepSeconds(0.5);
  floating = Floating();
  ASSERT_EQ(floating.size(), 1u);
  EXPECT_GT(floating[0].second.y, MoneyFeedback::TopOf(weapon->transform()).y + 20.0f);

  // A sale: "+50" from the sell area.
  world.Step(3);
  Put(boardtest::Weapon, 4);
  world.Drag(Screen(CellAt(4)), ScreenOfUI(Bin()), 6);
  EXPECT_EQ(counter->LastDelta(), 50);
  floating = Floating();
  ASSERT_FALSE(floating.empty());
  EXPECT_EQ(floating.back().first, "+50 <sprite=4>");
  EXPECT_LT(Distance(floating.back().second, MoneyFeedback::TopOf(Bin()->transform())), 12.0f);

  // A change that names no place (a reward) floats from the counter; one to the same total
  // floats nothing.
  const int floated = counter->Floated();
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 250);
  EXPECT_EQ(counter->LastDelta(), 250);
  EXPECT_LT(Distance(Floating().back().second, ScreenOfUI(counter)), 120.0f);
  MoneySystem::SetPlayerMoney(MoneySystem::PlayerMoney());
  EXPECT_EQ(counter->Floated(), floated + 1);

  // A charge past 0 floats what there was, as the money is clamped.
  MoneySystem::SetPlayerMoney(30);
  MoneySystem::SetPlayerMoney(-20);
  EXPECT_EQ(counter->LastDelta(), -30);

  // A place named in an earlier frame is not used by a later change.
  MoneyFeedback::From({5, 5});
  world.Step();
  MoneySystem::SetPlayerMoney(500);
  EXPECT_GT(Distance(Floating().back().second, {5, 5}), 100.0f);

  // Quick changes from one place add up in the amount rising there; a later one rises anew.
  world.StepSeconds(FloatingAmount::kSeconds + 0.2);
  ASSERT_TRUE(Floating().empty());
  const engine::Vector2 place{200, 300};
  MoneyFeedback::From(place);
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 10);
  world.Step();
  MoneyFeedback::From(place);
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} + 15);
  floating = Floating();
  ASSERT_EQ(floating.size(), 1u);
  EXPECT_EQ(floating[0].first, "+25 <sprite=4>");
  world.StepSeconds(MoneyFeedback::kMergeSeconds + 0.05);
  MoneyFeedback::From(place);
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} - 40);
  floating = Floating();
  ASSERT_EQ(floating.size(), 2u);
  EXPECT_EQ(floating[1].first, "\xE2\x88\x92" "40 <sprite=4>");

  // They fade and go.
  world.StepSeconds(FloatingAmount::kSeconds + 0.2);
  EXPECT_TRUE(Floating().empty());
}

TEST_F(FeedbackFixture, TheSellAreaLightsAndGrowsWhileAPieceIsHeldOverItAndSellsWithItsSound) {
  Put(boardtest::ArmorPiece, 4);
  TrashSell* bin = Bin();
  auto* image = bin->background.get();
  ASSERT_NE(image, nullptr);
  const engine::Color built = image->color();

  world.PointerMove(Screen(CellAt(4)));
  world.PointerDown(Screen(CellAt(4)));
  world.Step(3);
  EXPECT_FALSE(bin->Hovered());
  EXPECT_FLOAT_EQ(bin->transform()->localScale().x, 1.0f);
  world.PointerMove(ScreenOfUI(bin));
  world.Step(10);
  EXPECT_TRUE(bin->Hovered());
  EXPECT_NEAR(bin->Lit(), 1.0f, 1e-4f);
  EXPECT_NEAR(bin->transform()->localScale().x, bin->hoverScale, 1e-4f);
  EXPECT_NE(image->color(), built);

  // Held away again: it settles back.
  world.PointerMove(Screen(CellAt(4)));
  world.Step(20);
  EXPECT_FALSE(bin->Hovered());
  EXPECT_EQ(bin->Lit(), 0.0f);
  EXPECT_EQ(image->color(), built);
  EXPECT_FLOAT_EQ(bin->transform()->localScale().x, 1.0f);

  // Held over it with no piece (an empty cell pressed): it stays dark.
  world.PointerUp(Screen(CellAt(4)));
  world.Step(2);
  world.PointerMove(Screen(CellAt(0)));
  world.PointerDown(Screen(CellAt(0)));
  world.Step();
  world.PointerMove(ScreenOfUI(bin));
  world.Step(5);
  EXPECT_FALSE(bin->Hovered());
  world.PointerUp(ScreenOfUI(bin));
  world.Step(2);

  const int money = MoneySystem::PlayerMoney();
  world.Drag(Screen(CellAt(4)), ScreenOfUI(bin), 6);
  EXPECT_EQ(MoneySystem::PlayerMoney(), money + TrashSell::kRefund);
  EXPECT_TRUE(bin->sellSource->isPlaying());
  world.StepSeconds(0.5);
  EXPECT_FALSE(bin->Hovered());
  EXPECT_FLOAT_EQ(bin->transform()->localScale().x, 1.0f);
}

TEST_F(FeedbackFixture, TheBoardSoundsALiftASetDownAndABoughtPiece) {
  world.Click(ScreenOfUI(Buttons()[2]));
  world.Step(2);
  EXPECT_TRUE(table->popSource->isPlaying());
  Put(boardtest::Kit, 0);
  world.PointerMove(Screen(CellAt(0)));
  world.PointerDown(Screen(CellAt(0)));
  world.Step();
  EXPECT_TRUE(table->pickSource->isPlaying());
  EXPECT_FALSE(table->dropSource->isPlaying());
  world.PointerUp(Screen(CellAt(0)));
  world.Step();
  EXPECT_TRUE(table->dropSource->isPlaying());
}

// The feedback tour plays level 1 as a returning player (under the tutorial every buy but the
// first is swallowed and no refusal would show), and gives the profile its own tutorial key back
// when the level goes, whether the tour ended or the run was closed first.
TEST(FeedbackTourTest, SkipsTheTutorialAndGivesTheProfileItsKeyBack) {
  struct Case {
    std::optional<int> stored;
    int frames;  // the tour ends at its frame 802
  };
  for (const Case& c : {Case{std::nullopt, 850}, Case{0, 850}, Case{std::nullopt, 200}, Case{0, 200}}) {
    SCOPED_TRACE(::testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none")
                                      << ", " << c.frames << " frames");
    mftest::GameWorld world;
    engine::Preferences::DeleteKey(Tutorial::PrefsKey);
    if (c.stored) engine::Preferences::SetInt(Tutorial::PrefsKey, *c.stored);
    engine::SceneManager::SetBuildList(game::LevelScene::BuildList(world.data()));
    world.engine().LoadSceneNow(engine::SceneEntry{"feedback", [](engine::Scene& s) { game::BuildFeedbackTour(s, false); }});
    world.Step(60);
    ASSERT_EQ(world.scene().buildIndex(), 1);
    EXPECT_FALSE(Tutorial::IsTutorialScene) << "the tour runs without the tutorial";
    world.Step(c.frames - 60);
    world.engine().LoadSceneNow(engine::SceneEntry{"empty", [](engine::Scene&) {}});
    EXPECT_EQ(engine::Preferences::HasKey(Tutorial::PrefsKey), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(engine::Preferences::GetInt(Tutorial::PrefsKey, -1), *c.stored);
    }
  }
}
