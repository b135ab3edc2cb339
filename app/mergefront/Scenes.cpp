/*
 * Connects scene names and build indices to the functions that build the scenes. The level scenes
 * go to the engine as one build list; the showcases stay in a table here, which both the lookup
 * and the help text read.
 */
#include "app/mergefront/Scenes.h"

#include <optional>
#include <string>

#include "app/mergefront/DemoScene.h"
#include "game/board/FeedbackTour.h"
#include "game/models/SoldierShowcase.h"
#include "game/scenes/LevelScene.h"
#include "game/showcase/CardsScene.h"
#include "game/showcase/MenuScene.h"
#include "game/showcase/SamplesScene.h"
#include "game/showcase/ShowcaseScene.h"

namespace app {
namespace {

// A showcase's builder; those that can play themselves are told whether to.
using ShowcaseBuilder = void (*)(engine::Scene&, bool autoplay);

struct Showcase {
  const char* name;
  ShowcaseBuilder build;
};

// Gives a builder without an autoplay switch the signature the table needs; the flag is dropped.
template <void (*Build)(engine::Scene&)>
void IgnoringAutoplay(engine::Scene& scene, bool) {
  Build(scene);
}

// A new row is enough to make a showcase both loadable by name and listed in the help.
constexpr Showcase kShowcases[] = {
    {"demo", &IgnoringAutoplay<BuildDemoScene>},
    {"showcase", &IgnoringAutoplay<game::BuildShowcase>},
    {"soldiers", &IgnoringAutoplay<game::BuildSoldierShowcase>},
    {"cards", &game::BuildCardsShowcase},
    {"samples", &game::BuildSamplesShowcase},
    {"menu", &game::BuildMenuShowcase},
    {"feedback", &game::BuildFeedbackTour},
};

}  // namespace

void RegisterBuildList(std::shared_ptr<const game::GameData> data) {
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(std::move(data)));
}

// Names must match exactly, case included. The entry holds the builder and the flag by value;
// nothing is built until the engine calls it.
std::optional<engine::SceneEntry> FindShowcase(std::string_view name, bool autoplay) {
  for (const Showcase& s : kShowcases)
    if (s.name == name)
      return engine::SceneEntry{s.name, [build = s.build, autoplay](engine::Scene& scene) { build(scene, autoplay); }};
  return std::nullopt;
}

std::string ShowcaseNames() {
  std::string names;
  for (const Showcase& s : kShowcases) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

}  // namespace app
