#include "game/combat/feature/CombatSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Random.h"
#include "game/combat/Soldier.h"

namespace game {
namespace {

constexpr int kRate = 44100;

// A decaying thump: a falling sine under a burst of filtered noise. Its noise comes from a
// private generator, so making it draws nothing from the shared random source.
std::vector<int16_t> Thump(float seconds, float startHz, float endHz, float noise, float decay, uint64_t seed) {
  engine::RandomGenerator random(seed);
  const int n = static_cast<int>(seconds * kRate);
  std::vector<int16_t> out(static_cast<size_t>(n));
  double phase = 0.0;
  float lowPassed = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = startHz + (endHz - startHz) * (t / seconds);
    phase += 6.283185307179586 * hz / kRate;
    lowPassed += 0.2f * (random.Range(-1.0f, 1.0f) - lowPassed);
    const float env = std::exp(-t / decay);
    const float v = env * (0.7f * static_cast<float>(std::sin(phase)) + noise * lowPassed);
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 0.85f * 32767.0f));
  }
  return out;
}

}  // namespace

void RegisterCombatSounds() {
  engine::AudioClips::Register(std::make_shared<engine::AudioClip>(Soldier::kHitSound, kRate, Thump(0.12f, 220.0f, 90.0f, 0.8f, 0.03f, 11)));
  engine::AudioClips::Register(std::make_shared<engine::AudioClip>(Soldier::kDeathSound, kRate, Thump(0.6f, 140.0f, 45.0f, 0.5f, 0.18f, 12)));
}

}  // namespace game
