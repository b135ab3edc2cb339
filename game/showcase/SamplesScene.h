#pragma once
// The framework samples (`mergefront --scene samples`): three movers side by side, each moved by
// W, A, S and D one unit a second through another mechanism (a component injected from the system
// object, a scene singleton driven by an injected mover, a receiver of the input signal), a crate
// whose rigid body is injected and named in the log, the pool (Space takes an object out for two
// seconds) and the money sample (its "-20" is pressable only from 20; "+50" adds). The showcase
// puts the player's money back as it found it when it ends. With --autoplay the keys and the
// buttons are pressed through the real input: a square with D, W, A, S, up and down together,
// two pool objects, the money spent below 20 and topped up. With --screenshot DIR it writes
// samples_start, and with --autoplay also samples_right, samples_square, samples_pool,
// samples_money_low and samples_money_ok.

namespace engine {
class Scene;
}

namespace game {

void BuildSamplesShowcase(engine::Scene& scene, bool autoplay = false);

}  // namespace game
