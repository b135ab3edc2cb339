#pragma once
// The scenes the executable knows: the game's build list, and showcase scenes outside it.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"

namespace game {
struct GameData;
}

namespace app {

// Sets the build list from the data (index 0 is the first scene, then the levels).
void RegisterBuildList(std::shared_ptr<const game::GameData> data);
// A scene outside the build list by name ("demo", "showcase"...), or none. Those that can play
// themselves do so through the real input when `autoplay` is set.
std::optional<engine::SceneEntry> FindShowcase(std::string_view name, bool autoplay);
// Names of the showcase scenes, for --help.
std::string ShowcaseNames();

}  // namespace app
