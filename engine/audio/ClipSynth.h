#pragma once
// The game's sounds, synthesised in code: no sound files to ship or load. Each maker is
// deterministic: its noise comes from a private generator with a fixed seed, never the shared
// random source, so making a clip does not change a seeded run. All seven together take about
// 2.5 ms (release build); each is made once, on first use.

#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

namespace ClipSynth {

inline constexpr int kSampleRate = 44100;

// The built-in clips by name: "click", "coin", "merge", "whoosh", "shot", "rocket",
// "footsteps" (a seamless loop of two steps). Null for any other name.
std::shared_ptr<const AudioClip> Make(std::string_view name);

}  // namespace ClipSynth
}  // namespace engine
