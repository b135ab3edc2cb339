#pragma once
// Worn gear on the soldier's model: a vest over the chest and a helmet on the head, one look per
// merge level (tier 1 plain, 2 with plates, 3 heavy with shoulder guards). Built hidden; the
// health controller shows the piece of the worn item's level.

namespace engine {
class GameObject;
}

namespace game {

class SoldierBody;

engine::GameObject* BuildVest(SoldierBody& body, int tier);
engine::GameObject* BuildHelmet(SoldierBody& body, int tier);

}  // namespace game
