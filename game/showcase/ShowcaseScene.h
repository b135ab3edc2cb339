#pragma once
// The showcase: lit primitives on a small board, a merge-like burst of sparks, a see-through
// sphere, debug rays and shadows, in the portrait view of the game; over it a screen canvas
// (money punched at every merge, a hint typed on a loop, a rich-text line of every sprite,
// three buttons) and a world-space panel lying flat before the soldier. With --screenshot it
// writes "showcase_start", "showcase_burst" and "showcase_later" at 0.25 s, 1.2 s and 3 s.
// A tap on a board cell merges there (and writes "showcase_tap" a moment later).

namespace engine {
class Scene;
}

namespace game {

void BuildShowcase(engine::Scene& scene);

}  // namespace game
