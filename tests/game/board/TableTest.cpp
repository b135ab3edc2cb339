/*
 * Drives the board with simulated drags and checks where pieces end up. A drop has three outcomes:
 * onto a free cell the piece moves there, onto an equal piece with a next level the two merge, and
 * otherwise the dragged piece goes back to its cell. A merge sets table->inAnimation as it starts
 * and the board refuses moves until it clears, so tests step time before looking at the result.
 * Tutorial flags narrow these outcomes further. The first two tests cover the grid's layout
 * without a level.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "framework/di/MonoDI.h"
#include "game/board/BoardTemplates.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using boardtest::LevelFixture;
using engine::Vector3;

// With a step of 0.6667 the cells lie around the origin: k = 0 at (-0.6667, 0.6667) in x and z, k
// = 2 at the other end of the same row, k = 4 in the middle. x grows along a row and z falls from
// row to row.
TEST(TableLayoutTest, CellStepAndPlacesFollowTheRunningNumber) {
  const float a = Table::CellStep(3.0f, 3, 3);
  EXPECT_NEAR(a, 0.6667f, 1e-4f);
  EXPECT_NEAR(a - 0.1f, 0.5667f, 1e-4f);
  const struct {
    int k;
    Vector3 at;
  } cases[] = {{0, {-0.6667f, 0, 0.6667f}}, {2, {0.6667f, 0, 0.6667f}}, {4, {0, 0, 0}}, {8, {0.6667f, 0, -0.6667f}}};
  for (const auto& c : cases) {
    Vector3 p = Table::CellLocalPosition(c.k, 3, 3, a);
    EXPECT_NEAR(p.x, c.at.x, 1e-4f) << c.k;
    EXPECT_NEAR(p.z, c.at.z, 1e-4f) << c.k;
  }
}

TEST(TableLayoutTest, ASquareGridOverwritesTheRowCount) {
  mftest::GameWorld world;
  world.Create("System")->AddComponent<Template::MonoDI>();
  // The callback sets the fields before the cells are laid out. Four by five is asked for, but the
  // second count becomes 4, giving 16 cells scaled 0.375 - 0.1 = 0.275.
  Table* t = world.Create("Table")->AddComponentWith<Table>([](Table& t) {
    t.cellsCountX = 4;
    t.cellsCountY = 5;
    t.spacing = 0.1f;
    t.cellPrefab = BoardTemplates::Cell();
  });
  EXPECT_EQ(t->cellsCountY, 4);
  EXPECT_EQ(t->CellCount(), 16);
  EXPECT_NEAR(t->CellAt(0, 0)->transform()->localScale().x, 3.0f / 8.0f - 0.1f, 1e-5f);
  // This world holds no WaitSystem: the table logs one error and still builds its grid.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "no WaitSystem"), 1);
}

TEST_F(LevelFixture, ADropOnAFreeCellMovesThePieceThereAndNamesItsItem) {
  MovingObject* p = Put(boardtest::Weapon, 0);
  DragCells(0, 4);
  Settle();
  EXPECT_EQ(CellAt(4)->MovingObject(), p);
  EXPECT_EQ(CellAt(0)->MovingObject(), nullptr);
  EXPECT_EQ(p->lastCell(), CellAt(4));
  EXPECT_LT(Vector3::Distance(p->transform()->position(), CellAt(4)->Point()->position()), 0.01f);
  EXPECT_EQ(world.scene().FindObjectOfType<ItemThrower>()->CurrentItem(), p->Throwable());
  EXPECT_EQ(table->currentCell, nullptr);
  EXPECT_EQ(table->currentmMovingObject.get(), p);  // the selection stays until the next press
}

TEST_F(LevelFixture, ADropOnItsOwnCellOrOffTheBoardSendsThePieceHome) {
  MovingObject* p = Put(boardtest::ArmorPiece, 3);
  DragCells(3, 3);
  Settle();
  EXPECT_EQ(CellAt(3)->MovingObject(), p);
  world.Drag(Screen(CellAt(3)), {5, 5}, 6);  // the sky, or the ground: no cell
  Settle();
  EXPECT_EQ(CellAt(3)->MovingObject(), p);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), CellAt(3)->Point()->position()), 0.01f);
  EXPECT_FALSE(p->Ghost()->activeSelf());
}

TEST_F(LevelFixture, EqualPiecesMergeIntoTheNextLevelAtTheReceivingCell) {
  MovingObject* kept = Put(boardtest::Weapon, 0);
  MovingObject* dragged = Put(boardtest::Weapon, 8);
  engine::Ref<MovingObject> gone(dragged);
  DragCells(8, 0);
  Settle();
  EXPECT_FALSE(table->inAnimation);
  // The dragged piece is the one destroyed; the piece on the receiving cell survives and carries
  // the new level.
  EXPECT_FALSE(gone);
  EXPECT_EQ(kept->Data().value, 1);
  EXPECT_EQ(kept->Throwable()->gameObject()->name(), "uzi");
  EXPECT_TRUE(kept->Throwable()->gameObject()->activeSelf());
  EXPECT_EQ(CellAt(0)->MovingObject(), kept);
  EXPECT_EQ(CellAt(8)->MovingObject(), nullptr);
  EXPECT_EQ(engine::Preferences::GetInt("tutorial", 0), 1);
}

TEST_F(LevelFixture, NoMergeAcrossKindsLevelsOrPastTheLastLevel) {
  const struct {
    const char* name;
    int pieceA, levelA, pieceB, levelB;
  } cases[] = {
      {"different kind", boardtest::ArmorPiece, 0, boardtest::HelmetPiece, 0},
      {"different level", boardtest::Weapon, 0, boardtest::Weapon, 1},
      {"last level", boardtest::Kit, 2, boardtest::Kit, 2},
  };
  for (const auto& c : cases) {
    MovingObject* a = Put(c.pieceA, 1, c.levelA);
    MovingObject* b = Put(c.pieceB, 7, c.levelB);
    DragCells(7, 1);
    // Looked at straight after the drop, since a merge raises this flag as it starts and clears it
    // when done.
    EXPECT_FALSE(table->inAnimation) << c.name;
    Settle();
    EXPECT_EQ(CellAt(1)->MovingObject(), a) << c.name;
    EXPECT_EQ(CellAt(7)->MovingObject(), b) << c.name;
    EXPECT_EQ(a->Data().value, c.levelA) << c.name;
    // The cells are emptied before the pieces are destroyed, so the next case finds cells 1 and 7
    // free.
    a->UpdateCell(nullptr);
    b->UpdateCell(nullptr);
    a->DestroyMe();
    b->DestroyMe();
    world.Step();
  }
}

TEST_F(LevelFixture, APressThatHitsNothingKeepsTheSelectionForTheNextHold) {
  MovingObject* p = Put(boardtest::Weapon, 4);
  world.Click(Screen(CellAt(4)));
  ASSERT_EQ(table->currentmMovingObject.get(), p);
  // Pressed where the ray meets nothing (the ground taken away), then held over a cell: the
  // earlier piece's ghost follows.
  world.scene().Find("Ground")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  engine::Vector2 sky{270, 950};
  world.PointerMove(sky);
  world.PointerDown(sky);
  world.Step();
  EXPECT_EQ(table->currentmMovingObject.get(), p);
  world.PointerMove(Screen(CellAt(2)));
  world.Step(3);
  EXPECT_TRUE(p->Ghost()->activeSelf());
  EXPECT_FALSE(p->haveTarget);
  // The release over cell 2 then counts as a normal drop for the piece selected earlier.
  world.PointerUp(Screen(CellAt(2)));
  world.Step();
  Settle();
  EXPECT_EQ(CellAt(2)->MovingObject(), p);
}

TEST_F(LevelFixture, TheThrowStepSendsEveryDropHomeAndKeepsTheCellLit) {
  Tutorial::SecondTutor = true;
  MovingObject* p = Put(boardtest::Weapon, 0);
  DragCells(0, 5);
  Settle();
  EXPECT_EQ(CellAt(0)->MovingObject(), p);
  // An ordinary drop clears currentCell; here it keeps pointing at the cell of the refused drop.
  EXPECT_EQ(table->currentCell.get(), CellAt(5));
}

TEST_F(LevelFixture, TheMergeStepRefusesFreeCellsButMergesAndAMergeEndsTheTutorial) {
  MovingObject* a = Put(boardtest::HelmetPiece, 0);
  Put(boardtest::HelmetPiece, 1);
  Tutorial::IsTutorialScene = Tutorial::ThirdTutor = true;
  int hidden = 0;
  Tutorial::HideTutorial.Add([&] { ++hidden; });
  DragCells(1, 6);
  Settle();
  EXPECT_EQ(CellAt(6)->MovingObject(), nullptr);
  EXPECT_NE(CellAt(1)->MovingObject(), nullptr);
  Tutorial::Merge = true;
  DragCells(1, 0);
  EXPECT_FALSE(Tutorial::Merge);  // cleared as the merge starts
  Settle();
  EXPECT_EQ(a->Data().value, 1);
  EXPECT_FALSE(Tutorial::IsTutorialScene);
  EXPECT_FALSE(Tutorial::ThirdTutor);
  EXPECT_EQ(engine::Preferences::GetInt("tutorial", 0), 1);
  // Counted over both drags, so HideTutorial fires once in the whole sequence.
  EXPECT_EQ(hidden, 1);
}

TEST_F(LevelFixture, AtAThirdOfTheSpeedAMergeLocksTheBoardUntilItsPiecesArrive) {
  MovingObject* kept = Put(boardtest::Weapon, 0);
  Put(boardtest::Weapon, 8);
  MovingObject* third = Put(boardtest::ArmorPiece, 4);
  // Slowed after the pieces are placed, so they grow in at normal speed first.
  engine::Time::SetTimeScale(0.3f);
  DragCells(8, 0);
  ASSERT_TRUE(table->inAnimation);
  // The merge takes about 0.2 s of game time, 0.67 s of real time here. Past its real-time
  // length, a drag of another piece into the emptied home cell is still refused.
  world.StepSeconds(0.25);
  EXPECT_TRUE(table->inAnimation);
  DragCells(4, 0);
  world.StepSeconds(1.0);
  EXPECT_FALSE(table->inAnimation);
  EXPECT_EQ(CellAt(0)->MovingObject(), kept);
  EXPECT_EQ(kept->Data().value, 1);
  EXPECT_EQ(CellAt(4)->MovingObject(), third);
  EXPECT_EQ(third->lastCell(), CellAt(4));
  // The board takes moves again once the merge is done.
  DragCells(4, 6);
  // At this time scale 2.0 s come to 0.6 s of game time, as long as Settle gives at full speed.
  world.StepSeconds(2.0);
  EXPECT_EQ(CellAt(6)->MovingObject(), third);
  EXPECT_EQ(Pieces(), 2);
}
