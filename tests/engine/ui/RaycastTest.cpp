#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

std::vector<std::string> HitNames(Vector2 at) {
  std::vector<std::string> names;
  for (const RaycastResult& r : EventSystem::Current()->RaycastAll(at)) {
    EXPECT_TRUE(r.isValid());
    names.push_back(r.gameObject->name());
  }
  return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(UIRaycast, ListsEveryHitTopMostFirst) {
  mftest::UITestScene ui;
  auto* back = ui.ImageAtPixels("back", {100, 100, 300, 300});
  ui.ImageAtPixels("child", {150, 150, 100, 100}, back->transform());
  ui.ImageAtPixels("front", {200, 200, 100, 100});
  ui.ImageAtPixels("elsewhere", {450, 800, 50, 50});

  EXPECT_EQ(HitNames({220, 220}), (Names{"front", "child", "back"}));
  EXPECT_EQ(HitNames({120, 120}), (Names{"back"}));
  EXPECT_EQ(HitNames({10, 10}), Names{});

  // Moving the back image last among its siblings puts it, and its child, on top.
  back->transform()->SetAsLastSibling();
  EXPECT_EQ(HitNames({220, 220}), (Names{"child", "back", "front"}));

  // A canvas with a higher sorting order is above; one without a raycaster is not hit at all.
  Canvas* popup = UIFactory::CreateCanvas(ui.world.scene(), "Popup", RenderMode::ScreenSpaceOverlay, 5);
  UIFactory::CreateImage("popup", popup->transform(), {0, 0}, {1080, 1920});
  EXPECT_EQ(HitNames({220, 220}), (Names{"popup", "child", "back", "front"}));
  popup->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitNames({220, 220}), (Names{"child", "back", "front"}));

  // Hidden, disabled and non-target graphics are skipped; so is everything under an inactive object.
  back->SetRaycastTarget(false);
  EXPECT_EQ(HitNames({220, 220}), (Names{"child", "front"}));
  back->gameObject()->SetActive(false);
  EXPECT_EQ(HitNames({220, 220}), (Names{"front"}));
}

TEST(UIRaycast, CanvasGroupsThatDoNotBlockLetThePointerThrough) {
  mftest::UITestScene ui;
  ui.ImageAtPixels("below", {0, 0, 540, 960});
  RectTransform* group = UIFactory::CreateElement("group", ui.root(), {0, 0}, {1080, 1920});
  auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
  auto* card = ui.ImageAtPixels("card", {200, 200, 100, 100}, group);
  RectTransform* inner = UIFactory::CreateElement("inner", card->transform());
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  ui.ImageAtPixels("innerImage", {200, 200, 50, 50}, inner);

  EXPECT_EQ(HitNames({210, 210}), (Names{"innerImage", "card", "below"}));
  cg->SetBlocksRaycasts(false);
  EXPECT_EQ(HitNames({210, 210}), (Names{"below"}));
  EXPECT_TRUE(EventSystem::Current()->RaycastAll({210, 210}).front().isValid());

  // A group that ignores its parents decides for its own branch.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_EQ(HitNames({210, 210}), (Names{"innerImage", "below"}));

  // Alpha 0 hides but still blocks, like an invisible button.
  cg->SetBlocksRaycasts(true);
  cg->SetAlpha(0.0f);
  EXPECT_EQ(HitNames({210, 210}), (Names{"innerImage", "card", "below"}));
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner->gameObject()), 1.0f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(card->gameObject()), 0.0f);
}

TEST(UIRaycast, PointerOverUiFollowsThePointer) {
  mftest::UITestScene ui;
  ui.ImageAtPixels("button", {0, 0, 100, 100});
  ui.world.PointerMove({50, 50});
  ui.world.Step();
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
  ui.world.PointerMove({300, 300});
  ui.world.Step();
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}
