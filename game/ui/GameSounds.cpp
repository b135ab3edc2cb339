#include "game/ui/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Random.h"

namespace game::GameSounds {

using engine::AudioClip;
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);
// Peak level of every clip: -1 dBFS leaves headroom for the mixer.
constexpr float kPeak = 0.89f;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// A sine of fixed frequency by rotating a phasor: one multiply-add per sample instead of a
// sin() call (in double, so 50 000 steps drift by far less than a 16-bit step).
class Sine {
 public:
  explicit Sine(double hz) : _cw(std::cos(6.283185307179586 * hz / kSampleRate)), _sw(std::sin(6.283185307179586 * hz / kSampleRate)) {}
  float Next() {
    float out = static_cast<float>(_s);
    double c = _c * _cw - _s * _sw;
    _s = _s * _cw + _c * _sw;
    _c = c;
    return out;
  }

 private:
  double _c = 1.0, _s = 0.0;
  double _cw, _sw;
};

// exp(-t / tau), one multiply per sample.
class DecayEnvelope {
 public:
  explicit DecayEnvelope(float tau) : _k(std::exp(-kDt / tau)) {}
  float Next() {
    float out = _v;
    _v *= _k;
    return out;
  }

 private:
  float _v = 1.0f;
  float _k;
};

// A one-pole low-pass; cheap and good enough to take the fizz off noise.
class LowPass {
 public:
  float Step(float x, float cutoffHz) {
    if (cutoffHz != _cutoff) {
      _cutoff = cutoffHz;
      _a = 1.0f - std::exp(-kTwoPi * cutoffHz * kDt);
    }
    _y += _a * (x - _y);
    return _y;
  }

 private:
  float _y = 0.0f;
  float _cutoff = -1.0f;
  float _a = 0.0f;
};

// A state-variable band-pass, for the swept noise of the whoosh.
class BandPass {
 public:
  float Step(float x, float centreHz, float q) {
    if (centreHz != _centre) {
      _centre = centreHz;
      _f = 2.0f * std::sin(3.14159265f * centreHz * kDt);
    }
    const float f = _f;
    _low += f * _band;
    float high = x - _low - _band / q;
    _band += f * high;
    return _band;
  }

 private:
  float _low = 0.0f;
  float _band = 0.0f;
  float _centre = -1.0f;
  float _f = 0.0f;
};

class Noise {
 public:
  explicit Noise(uint64_t seed) : _rng(seed) {}
  float Next() { return _rng.Value() * 2.0f - 1.0f; }

 private:
  engine::RandomGenerator _rng;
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
  Sine tone(1800.0);
  DecayEnvelope toneEnv(0.006f), tickEnv(0.0015f);
  for (size_t i = 0; i < s.size(); ++i) s[i] = tone.Next() * toneEnv.Next() + 0.3f * noise.Next() * tickEnv.Next();
  FadeEnds(s, 0.0005f, 0.005f);
  return s;
}

// Money: two rising notes (B5, then E6), slightly square for a bit of sparkle.
std::vector<float> Coin() {
  std::vector<float> s(Samples(0.45f));
  const size_t second = static_cast<size_t>(Samples(0.07f));
  Sine b5(987.77), b5x3(3 * 987.77), e6(1318.51), e6x3(3 * 1318.51);
  DecayEnvelope first(0.08f), then(0.12f);
  for (size_t i = 0; i < s.size(); ++i) {
    // Both notes run from the start, so the second keeps the phase of one continuous tone.
    float low = b5.Next() + 0.3f * b5x3.Next();
    float high = e6.Next() + 0.3f * e6x3.Next();
    s[i] = i < second ? first.Next() * low : then.Next() * high;
  }
  FadeEnds(s, 0.001f, 0.02f);
  return s;
}

// Two pieces become one: a bell-like arpeggio (G5, C6, E6) with a faint inharmonic partial.
std::vector<float> Merge() {
  std::vector<float> s(Samples(0.7f));
  const double notes[] = {783.99, 1046.50, 1318.51};
  for (int n = 0; n < 3; ++n) {
    Sine fundamental(notes[n]), octave(2.0 * notes[n]), bell(2.76 * notes[n]);
    DecayEnvelope env(0.18f);
    for (size_t i = static_cast<size_t>(Samples(0.06f * n)); i < s.size(); ++i)
      s[i] += env.Next() * (fundamental.Next() + 0.25f * octave.Next() + 0.1f * bell.Next());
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
    // As for the rocket: the centre moves in steps of 64 samples.
    float centre = 300.0f + 1500.0f * std::sin(3.14159265f * static_cast<float>(i / 64 * 64) * kDt / length);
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
  DecayEnvelope crackEnv(0.04f), sweep(0.03f), thumpEnv(0.07f);
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float crack = lp.Step(noise.Next(), 3500.0f) * crackEnv.Next();
    float f = 45.0f + 95.0f * sweep.Next();
    phase += kTwoPi * f * kDt;
    float thump = std::sin(phase) * thumpEnv.Next();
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
  Sine wobble(55.0);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float p = t / length;
    float attack = std::min(1.0f, t / 0.05f);
    float env = attack * (1.0f - p) * (1.0f - p);
    // The sweep moves in steps of 64 samples (1.5 ms): inaudible, and the filter is not
    // recomputed every sample.
    float sweep = static_cast<float>(i / 64 * 64) * kDt / length;
    float h = hiss.Step(hissNoise.Next(), 800.0f + 1700.0f * sweep);
    float r = rumble.Step(rumbleNoise.Next(), 120.0f) * (0.6f + 0.4f * wobble.Next());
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
  for (float at : {0.05f, 0.45f}) {
    Sine thud(90.0);
    DecayEnvelope thudEnv(0.03f), crunchEnv(0.015f);
    for (size_t i = static_cast<size_t>(Samples(at)); i < s.size(); ++i)
      s[i] += thud.Next() * thudEnv.Next() + 0.5f * crunchEnv.Next() * noise.Next();
  }
  for (float& v : s) v = lp.Step(v, 2000.0f);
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

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names{"click", "coin", "merge", "whoosh", "shot", "rocket", "footsteps"};
  return names;
}

void Register(std::string_view name) {
  std::string n(name);
  engine::AudioClips::RegisterMaker(n, [n] { return Make(n); });
}

}  // namespace game::GameSounds
