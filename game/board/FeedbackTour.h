#pragma once
// A scripted tour of the board's feedback, for looking at it: `--scene feedback` loads level 1
// and plays, through the real pointer, a purchase (its "−100" floating from the button), a
// refused one for want of money (the button shakes, every button it cannot pay is grey), a
// refused one on a full board ("Board full"), a piece held over the sell area (lit and grown)
// and sold (its "+50"), then two boards that hold every merge level of every kind. With
// --screenshot it writes "feedback_buy", "feedback_refused_money", "feedback_board_full",
// "feedback_sell_hover", "feedback_sell", "feedback_tiers_weapons_armor" and
// "feedback_tiers_gear", then ends the run.

namespace engine {
class Scene;
}

namespace game {

void BuildFeedbackTour(engine::Scene& scene, bool autoplay);

}  // namespace game
