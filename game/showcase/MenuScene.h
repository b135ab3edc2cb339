#pragma once
// The start menu showcase (`mergefront --scene menu`): the framework's start menu types the level
// number and pulses its play button (which punches when pressed); play announces the level's start
// and switches to a game screen that carries the level progress bar (fed as if a level ran), a
// width driven by the Animation effect, an element kept beside a growing content area, and the
// level-flow sample (its "Game Loop" banner, and its Win and Lose buttons that publish the level's
// end). With --autoplay the play, Win buttons are tapped through the real pointer. With
// --screenshot DIR it writes menu_start, and with --autoplay also menu_game, menu_progress and
// menu_win.

namespace engine {
class Scene;
}

namespace game {

void BuildMenuShowcase(engine::Scene& scene, bool autoplay = false);

}  // namespace game
