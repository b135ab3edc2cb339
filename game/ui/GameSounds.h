#pragma once
// The game's sounds, synthesised in code: no sound files to ship or load. Each maker is
// deterministic: its noise comes from a private generator with a fixed seed, never the shared
// random source, so making a clip does not change a seeded run. All seven together take about
// 2.5 ms (release build). A feature registers the ones it plays; each is made on first use.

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
// steps). Null for any other name.
std::shared_ptr<const engine::AudioClip> Make(std::string_view name);
const std::vector<std::string>& Names();
// Makes the clip known to engine::AudioClips under its name, made when first asked for.
void Register(std::string_view name);

}  // namespace game::GameSounds
