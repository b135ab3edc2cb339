// The bot's kept look-ups answer as the scene's own search does, without searching again.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/autoplay/SceneLookup.h"
#include "tests/support/TestWorld.h"

namespace {

class Marker : public engine::Behaviour {};

std::vector<Marker*> Searched(engine::Scene& scene) { return scene.FindObjectsOfType<Marker>(); }

}  // namespace

TEST(SceneLookupTest, AnswersAsTheSceneSearchAsObjectsTurnInactiveComeBackAndDie) {
  mftest::TestWorld w;
  engine::GameObject* parent = w.Create("parent");
  engine::GameObject* first = w.Create("first", parent->transform());
  engine::GameObject* second = w.Create("second");
  engine::GameObject* third = w.Create("third", parent->transform());
  for (engine::GameObject* go : {first, second, third}) go->AddComponent<Marker>();
  third->SetActive(false);  // inactive from the start: kept, and found once active

  game::SceneLookup lookup;
  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(lookup.FindAll<Marker>(), Searched(w.scene()));
    EXPECT_EQ(lookup.Find<Marker>(), w.scene().FindObjectOfType<Marker>());
  };
  same("at first");
  parent->SetActive(false);  // takes the first and the third with it
  same("a parent inactive");
  parent->SetActive(true);
  third->SetActive(true);
  same("back, and the inactive one shown");
  engine::Destroy(first);
  w.Step();
  same("one destroyed");
  engine::Destroy(second);
  engine::Destroy(third);
  w.Step();
  same("all destroyed");
  EXPECT_EQ(lookup.Find<Marker>(), nullptr);
}

TEST(SceneLookupTest, ForgetsOnRequestAndFindsWhatWasMadeSince) {
  mftest::TestWorld w;
  game::SceneLookup lookup;
  EXPECT_EQ(lookup.Find<Marker>(), nullptr);  // none yet: kept as none for this scene
  engine::GameObject* late = w.Create("late");
  auto* marker = late->AddComponent<Marker>();
  EXPECT_EQ(lookup.Find<Marker>(), nullptr);
  lookup.Forget();  // as at a scene load
  EXPECT_EQ(lookup.Find<Marker>(), marker);
}
