/*
 * Checks how pieces are bought and sold: the weighted draw of a template, the price taken on a
 * tap, the placing of the piece and the sum paid at the bin. A purchase runs in two stages. The
 * tap charges the money at once and leaves a purchase waiting; the board picks it up in a later
 * frame and creates the piece in a free cell once no merge is running. Table::busy and a waiting
 * purchase both turn further taps away, so the tests step frames between a tap and its result.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "framework/monetization/MoneySystem.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using boardtest::LevelFixture;
using Template::MoneySystem;

// Weights 0.5, 0.3 and 0.2 give the running sums 0.5, 0.8 and 1.0. A draw of 0.5 is not below the
// first sum, so key 1 wins, while 0.79 is still below the second.
TEST(ItemSpawnerDrawTest, TheFirstRunningSumAboveTheDrawWins) {
  const struct {
    std::vector<float> weights;
    float r;
    int key;
  } cases[] = {
      {{0.5f, 0.3f, 0.2f}, 0.5f, 1},
      {{0.5f, 0.3f, 0.2f}, 0.0f, 0},
      {{0.5f, 0.3f, 0.2f}, 0.79f, 1},
      // No sum exceeds the draw: the last template with a weight above zero.
      {{0.5f, 0.3f, 0.2f}, 1.0f, 2},
      {{0.5f, 0.3f}, 0.9f, 1},
      {{0.6f, 0.0f, 0.0f}, 0.95f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemSpawner::Draw(c.weights, c.r), c.key) << c.r;
}

// The coin sprite follows the price on a button and precedes the amount on the counter. The price
// of 100 on the first button is what later tests count on.
TEST_F(LevelFixture, LabelsShowThePriceAndTheMoneyWithTheCoin) {
  std::vector<SpawnButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->textMesh->text(), "100 <sprite=4>");
  EXPECT_EQ(MoneySystem::PlayerMoney(), StartMoney().count[0]);
  auto* counter = world.scene().Find("Amount")->GetComponent<engine::ui::RichTextLabel>();
  EXPECT_EQ(counter->text(), "<sprite=4> " + MoneySystem::ShortForm(StartMoney().count[0]));
}

TEST_F(LevelFixture, ATapChargesThePriceAndTheBoardPlacesTheBoughtPiece) {
  SpawnButton* weapon = Buttons()[0];
  const int before = MoneySystem::PlayerMoney();
  EXPECT_FALSE(Table::busy);
  world.Click(ScreenOfUI(weapon));
  EXPECT_EQ(MoneySystem::PlayerMoney(), before - 100);
  // The board places the piece in a later frame than the tap, in a cell the test cannot foresee,
  // hence the search below.
  world.Step(2);
  EXPECT_EQ(Pieces(), 1);
  MovingObject* bought = nullptr;
  for (int k = 0; k < 9; ++k)
    if (CellAt(k)->MovingObject()) bought = CellAt(k)->MovingObject();
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Throwable()->ItemType, ItemType::Weapon);
  world.Step(12);
  EXPECT_NEAR(bought->transform()->localScale().x, 1.0f, 1e-3f);
}

TEST_F(LevelFixture, ATapThatCannotBePaidChargesNothingAndAnExactAmountIsEnough) {
  SpawnButton* weapon = Buttons()[0];
  // One short of the price of 100, then exactly the price: the limit itself must be enough.
  MoneySystem::SetPlayerMoney(99);
  world.Click(ScreenOfUI(weapon));
  world.Step(3);
  EXPECT_EQ(MoneySystem::PlayerMoney(), 99);
  EXPECT_EQ(Pieces(), 0);
  MoneySystem::SetPlayerMoney(100);
  world.Click(ScreenOfUI(weapon));
  world.Step(3);
  EXPECT_EQ(MoneySystem::PlayerMoney(), 0);
  EXPECT_EQ(Pieces(), 1);
}

TEST_F(LevelFixture, TwoTapsInOneFrameBuyOnePieceForOnePrice) {
  std::vector<SpawnButton*> b = Buttons();
  const int before = MoneySystem::PlayerMoney();
  // Click is called on the buttons directly, with no frame between, so the board has no chance to
  // take the first purchase before the second tap.
  b[0]->Click();
  b[2]->Click();  // refused: a purchase still waits for the board
  EXPECT_EQ(MoneySystem::PlayerMoney(), before - b[0]->price);
  world.Step(3);
  EXPECT_EQ(Pieces(), 1);
}

TEST_F(LevelFixture, APurchaseDuringAMergeIsPlacedWhenTheMergeEnds) {
  Put(boardtest::Weapon, 0);
  Put(boardtest::Weapon, 1);
  table->inAnimation = true;  // a merge under way, however long it lasts
  Buttons()[1]->Click();
  world.Step(10);
  EXPECT_EQ(Pieces(), 2);
  // Setting the flag by hand held the purchase back for ten frames; clearing it is enough to let
  // the piece appear.
  table->inAnimation = false;
  world.Step(3);
  EXPECT_EQ(Pieces(), 3);
}

TEST_F(LevelFixture, TheBoardIsBusyUntilItHasAFreeCellAndAFullBoardTakesNoPurchase) {
  EXPECT_FALSE(Table::busy);  // a free cell was found at the start of the game
  MoneySystem::SetPlayerMoney(10000);
  SpawnButton* lucky = Buttons()[2];
  for (int i = 0; i < 9; ++i) {
    // The routine draws cells at random, once a frame, until it finds a free one.
    for (int f = 0; f < 600 && Table::busy; ++f) world.Step();
    lucky->Click();
    EXPECT_TRUE(SpawnButton::IsPurchaseWaiting()) << i;
    world.Step(2);
  }
  EXPECT_EQ(Pieces(), 9);
  EXPECT_TRUE(Table::busy);
  const int before = MoneySystem::PlayerMoney();
  lucky->Click();
  world.Step(10);
  EXPECT_EQ(MoneySystem::PlayerMoney(), before);
  EXPECT_TRUE(Table::busy);
  // No purchase is left waiting: the tap on a full board was refused outright, not kept for a cell
  // that falls free later.
  EXPECT_FALSE(SpawnButton::IsPurchaseWaiting());
}

TEST_F(LevelFixture, ThrowHintBlocksBuyingAndOtherTapsHideTheHint) {
  int hidden = 0;
  Tutorial::HideTutorial.Add([&] { ++hidden; });
  // While this flag is up a tap on a button neither charges nor raises HideTutorial.
  Tutorial::ThrowGun = true;
  const int before = MoneySystem::PlayerMoney();
  world.Click(ScreenOfUI(Buttons()[0]));
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(MoneySystem::PlayerMoney(), before);
  Tutorial::ThrowGun = false;
  MoneySystem::SetPlayerMoney(10);
  world.Click(ScreenOfUI(Buttons()[0]));
  EXPECT_EQ(hidden, 1);  // hidden even though it could not be paid
}

TEST_F(LevelFixture, TheTutorialsFirstPieceIsAWeaponWithTheThrowHintThenARepeatBringsTheMergeHint) {
  Tutorial::IsTutorialScene = true;
  std::vector<engine::Vector3> thrown;
  std::vector<std::pair<engine::Vector3, engine::Vector3>> merges;
  Tutorial::ShowTutorial2.Add([&](engine::Vector3 at) { thrown.push_back(at); });
  Tutorial::ShowTutorial3.Add([&](engine::Vector3 a, engine::Vector3 b) { merges.emplace_back(a, b); });

  // In the tutorial scene the first piece ignores the template asked for: a kit is requested and a
  // weapon comes.
  MovingObject* first = Put(boardtest::Kit, 0);
  EXPECT_EQ(first->Throwable()->ItemType, ItemType::Weapon);
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_TRUE(spawner->tutor);
  MovingObject* second = Put(boardtest::HelmetPiece, 1);
  EXPECT_TRUE(merges.empty());
  // The second helmet finds the first one's position on record, so the merge hint gets both
  // places, the older first.
  MovingObject* third = Put(boardtest::HelmetPiece, 2);
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].first, second->transform()->position());
  EXPECT_EQ(merges[0].second, third->transform()->position());
  EXPECT_EQ(spawner->positions.at(boardtest::HelmetPiece).size(), 1u);  // the third is not recorded
  EXPECT_EQ(spawner->positions.count(boardtest::Weapon), 0u);          // nor the first
}

TEST_F(LevelFixture, SellingPaysFiftyForAnyPieceOnceAndTakesItOffTheBoard) {
  MovingObject* rpg = Put(boardtest::Weapon, 0, 4);
  Put(boardtest::Weapon, 1, 0);
  TrashSell* bin = world.scene().FindObjectOfType<TrashSell>();
  const int before = MoneySystem::PlayerMoney();
  // The raw pointer would dangle once the piece is destroyed; the Ref turns false instead.
  engine::Ref<MovingObject> sold(rpg);
  world.Drag(Screen(CellAt(0)), ScreenOfUI(bin), 6);
  EXPECT_EQ(MoneySystem::PlayerMoney(), before + 50);
  EXPECT_EQ(CellAt(0)->MovingObject(), nullptr);
  // A second tap on the sell area while the sold piece shrinks pays nothing more.
  world.Click(ScreenOfUI(bin));
  EXPECT_EQ(MoneySystem::PlayerMoney(), before + 50);
  world.StepSeconds(0.4);
  EXPECT_FALSE(sold);

  world.Drag(Screen(CellAt(1)), ScreenOfUI(bin), 6);
  EXPECT_EQ(MoneySystem::PlayerMoney(), before + 100);
  EXPECT_EQ(bin->Sold(), 2);
}

TEST_F(LevelFixture, ASecondTapWhileThePurchaseWaitsForAMergeIsRefusedAndNotCharged) {
  Put(boardtest::Weapon, 0);
  Put(boardtest::Weapon, 8);
  SpawnButton* weapon = Buttons()[0];
  const int before = MoneySystem::PlayerMoney();
  DragCells(8, 0);
  ASSERT_TRUE(table->inAnimation);  // the merge runs for about 0.2 s: the purchase waits for it
  world.Click(ScreenOfUI(weapon));
  // After this frame the board has taken the purchase but cannot create the piece until the merge
  // ends; busy is what refuses the second tap.
  world.Step();
  EXPECT_TRUE(table->inAnimation);
  EXPECT_TRUE(Table::busy);  // taken: busy until its piece exists
  world.Click(ScreenOfUI(weapon));
  EXPECT_EQ(MoneySystem::PlayerMoney(), before - weapon->price);
  EXPECT_FALSE(SpawnButton::IsPurchaseWaiting());
  Settle();
  world.StepSeconds(2.0);  // and no second piece turns up later
  EXPECT_EQ(Pieces(), 2);  // the merged piece and the one bought
  EXPECT_EQ(MoneySystem::PlayerMoney(), before - weapon->price);
  EXPECT_FALSE(Table::busy);
}
