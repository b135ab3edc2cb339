#pragma once
// The game's sounds, synthesised in code: no sound files to ship or load. Each maker is
// deterministic: its noise comes from a private generator with a fixed seed, never the shared
// random source, so making a clip does not change a seeded run. A feature registers the ones
// it plays; each is made beside the main thread from then on. Every clip peaks at its own
// level, well below full scale, so that any three played at once stay below it too.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game::GameSounds {

inline constexpr int kSampleRate = 44100;

// "click", "coin", "merge", "whoosh", "shot", "rocket", "footsteps" (a seamless loop of two
// steps); the board's "refuse" (a refused buy), "sell", "pop" (a bought piece appears), "pick"
// (a piece lifted), "drop" (a piece set down); for combat and the screens "hit", "death",
// "explosion", "throw", "catch", "win", "lose", "wave_start". Null for any other name.
std::shared_ptr<const engine::AudioClip> Make(std::string_view name);
// The clip's peak as a fraction of full scale (0 for an unknown name).
float Level(std::string_view name);
const std::vector<std::string>& Names();
// Makes the clip known to engine::AudioClips under its name: it is made on a thread of its own
// from this call, and the first use waits for it if it is not made yet.
void Register(std::string_view name);

}  // namespace game::GameSounds
