#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace engine::ClipSynth {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);
// Peak level of every clip: -1 dBFS leaves headroom for the mixer.
constexpr float kPeak = 0.89f;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

float Decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

// A one-pole low-pass; cheap and good enough to take the fizz off noise.
class LowPass {
 public:
  float Step(float x, float cutoffHz) {
    float a = 1.0f - std::exp(-kTwoPi * cutoffHz * kDt);
    _y += a * (x - _y);
    return _y;
  }

 private:
  float _y = 0.0f;
};

// A state-variable band-pass, for the swept noise of the whoosh.
class BandPass {
 public:
  float Step(float x, float centreHz, float q) {
    float f = 2.0f * std::sin(3.14159265f * centreHz * kDt);
    _low += f * _band;
    float high = x - _low - _band / q;
    _band += f * high;
    return _band;
  }

 private:
  float _low = 0.0f;
  float _band = 0.0f;
};

class Noise {
 public:
  explicit Noise(uint64_t seed) : _rng(seed) {}
  float Next() { return _rng.Value() * 2.0f - 1.0f; }

 private:
  RandomGenerator _rng;
};

// Short fades at both ends so no clip starts or stops with a click.
void FadeEnds(std::vector<float>& s, float inSeconds, float outSeconds) {
  int in = std::min(Samples(inSeconds), static_cast<int>(s.size()));
  int out = std::min(Samples(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

std::shared_ptr<const AudioClip> Finish(std::string_view name, std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  float gain = peak > 0.0f ? kPeak / peak : 0.0f;
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    float v = std::isfinite(s[i]) ? std::clamp(s[i] * gain, -1.0f, 1.0f) : 0.0f;
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return std::make_shared<const AudioClip>(std::string(name), kSampleRate, std::move(pcm));
}

// A UI tap: a bright, very short blip.
std::vector<float> Click() {
  std::vector<float> s(Samples(0.04f));
  Noise noise(11);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    s[i] = std::sin(kTwoPi * 1800.0f * t) * Decay(t, 0.006f) + 0.3f * noise.Next() * Decay(t, 0.0015f);
  }
  FadeEnds(s, 0.0005f, 0.005f);
  return s;
}

// Money: two rising notes (B5, then E6), slightly square for a bit of sparkle.
std::vector<float> Coin() {
  std::vector<float> s(Samples(0.45f));
  constexpr float kSwitch = 0.07f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float f = t < kSwitch ? 987.77f : 1318.51f;
    float env = t < kSwitch ? Decay(t, 0.08f) : Decay(t - kSwitch, 0.12f);
    float x = kTwoPi * f * t;
    s[i] = env * (std::sin(x) + 0.3f * std::sin(3.0f * x));
  }
  FadeEnds(s, 0.001f, 0.02f);
  return s;
}

// Two pieces become one: a bell-like arpeggio (G5, C6, E6) with a faint inharmonic partial.
std::vector<float> Merge() {
  std::vector<float> s(Samples(0.7f));
  const float notes[] = {783.99f, 1046.50f, 1318.51f};
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float v = 0.0f;
    for (int n = 0; n < 3; ++n) {
      float u = t - 0.06f * n;
      if (u < 0.0f) continue;
      float x = kTwoPi * notes[n] * u;
      v += Decay(u, 0.18f) * (std::sin(x) + 0.25f * std::sin(2.0f * x) + 0.1f * std::sin(2.76f * x));
    }
    s[i] = v;
  }
  FadeEnds(s, 0.001f, 0.05f);
  return s;
}

// A throw: band-passed noise whose centre sweeps up and back down, swelling in the middle.
std::vector<float> Whoosh() {
  const float length = 0.45f;
  std::vector<float> s(Samples(length));
  Noise noise(23);
  BandPass band;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float p = t / length;
    float centre = 300.0f + 1500.0f * std::sin(3.14159265f * p);
    float swell = std::sin(3.14159265f * p);
    s[i] = band.Step(noise.Next(), centre, 1.5f) * swell * swell;
  }
  FadeEnds(s, 0.002f, 0.01f);
  return s;
}

// A gunshot: a sharp noise crack over a thump whose pitch falls.
std::vector<float> Shot() {
  std::vector<float> s(Samples(0.35f));
  Noise noise(37);
  LowPass lp;
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float crack = lp.Step(noise.Next(), 3500.0f) * Decay(t, 0.04f);
    float f = 45.0f + 95.0f * Decay(t, 0.03f);
    phase += kTwoPi * f * kDt;
    float thump = std::sin(phase) * Decay(t, 0.07f);
    s[i] = 1.4f * crack + 0.8f * thump;
  }
  FadeEnds(s, 0.0003f, 0.03f);
  return s;
}

// A rocket leaving: a hiss that brightens as it goes, over a low rumble.
std::vector<float> Rocket() {
  const float length = 1.2f;
  std::vector<float> s(Samples(length));
  Noise hissNoise(41);
  Noise rumbleNoise(43);
  LowPass hiss;
  LowPass rumble;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float p = t / length;
    float attack = std::min(1.0f, t / 0.05f);
    float env = attack * (1.0f - p) * (1.0f - p);
    float h = hiss.Step(hissNoise.Next(), 800.0f + 1700.0f * p);
    float r = rumble.Step(rumbleNoise.Next(), 120.0f) * (0.6f + 0.4f * std::sin(kTwoPi * 55.0f * t));
    s[i] = env * (h + 2.5f * r);
  }
  FadeEnds(s, 0.002f, 0.05f);
  return s;
}

// Walking: two steps in 0.8 s (a thud and a short crunch each). The second step has died away
// before the end, so the clip loops without a seam.
std::vector<float> Footsteps() {
  std::vector<float> s(Samples(0.8f));
  Noise noise(53);
  LowPass lp;
  const float steps[] = {0.05f, 0.45f};
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float v = 0.0f;
    for (float at : steps) {
      float u = t - at;
      if (u < 0.0f) continue;
      v += std::sin(kTwoPi * 90.0f * u) * Decay(u, 0.03f) + 0.5f * Decay(u, 0.015f) * noise.Next();
    }
    s[i] = lp.Step(v, 2000.0f);
  }
  FadeEnds(s, 0.002f, 0.02f);
  return s;
}

}  // namespace

std::shared_ptr<const AudioClip> Make(std::string_view name) {
  std::vector<float> s;
  if (name == "click") s = Click();
  else if (name == "coin") s = Coin();
  else if (name == "merge") s = Merge();
  else if (name == "whoosh") s = Whoosh();
  else if (name == "shot") s = Shot();
  else if (name == "rocket") s = Rocket();
  else if (name == "footsteps") s = Footsteps();
  else return nullptr;
  return Finish(name, s);
}

}  // namespace engine::ClipSynth
