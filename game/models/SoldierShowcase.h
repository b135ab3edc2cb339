#pragma once
// The soldiers showcase (`mergefront --scene soldiers`): one soldier on a ground with cover
// boxes and a navigation mesh runs to a waypoint, crouches at cover, aims at a moving target
// with its rig (both hands on the rifle), fires at the rifle's rhythm through the shot event,
// stands and aims again, takes a hit, and falls as a ragdoll; then a new soldier starts over.
// With --screenshot DIR it writes soldiers_run, _sit, _aim, _shot, _stand, _hit, _fall and
// _ragdoll.png. One round takes about nine seconds of game time.

namespace engine {
class Scene;
}

namespace game {

void BuildSoldierShowcase(engine::Scene& scene);

}  // namespace game
