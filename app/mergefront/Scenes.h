#pragma once
// The scenes the executable knows: the game's build list, and showcase scenes outside it.

#include <string_view>

#include "engine/core/Engine.h"

namespace app {

// Sets the build list (index 0 is the first scene).
void RegisterBuildList();
// A scene outside the build list by name ("demo", "showcase"...), or null.
const engine::SceneEntry* FindShowcase(std::string_view name);
// Names of the showcase scenes, for --help.
std::string ShowcaseNames();

}  // namespace app
