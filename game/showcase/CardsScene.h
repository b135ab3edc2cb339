#pragma once
// The cards showcase (`mergefront --scene cards`): a row of number cards on the UI, a cannon on
// the ground and an enemy dummy walking before it, which the cannon follows with its barrel. The
// A key (or the "+ Card" button) makes a card of 1; a card dragged onto another adds its value to
// it, onto the cannon shakes the cannon for as many seconds, onto nothing glides back. With
// --autoplay the show plays itself through the real pointer and keys: four cards, two merges
// (1+1, then 1+2), the 3 dropped on the cannon, a card let go over empty ground. With
// --screenshot DIR it writes cards_start, and with --autoplay also cards_made, cards_merged,
// cards_dragged, cards_cannon and cards_back.

namespace engine {
class Scene;
}

namespace game {

void BuildCardsShowcase(engine::Scene& scene, bool autoplay = false);

}  // namespace game
