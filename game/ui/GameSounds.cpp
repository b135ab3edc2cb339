#include "game/ui/GameSounds.h"

#include <future>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Random.h"
#include "engine/platform/Threads.h"

namespace game::GameSounds {

using engine::AudioClip;
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);
// Each clip is normalised to its own peak level (kClips, below), well under full scale: the
// mixer adds voices, and a merge, a coin and a pop, or a shot, a hit and a death, sound
// together. The levels of any three clips add up to less than 1.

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

std::shared_ptr<const AudioClip> Finish(std::string_view name, std::vector<float>& s, float level) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  float gain = peak > 0.0f ? level / peak : 0.0f;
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

// A pitch sweep from `from` to `to` Hz over the clip, exponential, under a decay.
std::vector<float> Chirp(float seconds, float from, float to, float tau, float harmonic) {
  std::vector<float> s(Samples(seconds));
  DecayEnvelope env(tau);
  float phase = 0.0f;
  const float n = static_cast<float>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    float f = from * std::pow(to / from, static_cast<float>(i) / n);
    phase += kTwoPi * f * kDt;
    if (phase > kTwoPi) phase -= kTwoPi;
    s[i] = env.Next() * (std::sin(phase) + harmonic * std::sin(2.0f * phase));
  }
  FadeEnds(s, 0.001f, 0.01f);
  return s;
}

// A refused tap: two short low buzzes, the second lower ("uh-uh").
std::vector<float> Refuse() {
  std::vector<float> s(Samples(0.3f));
  LowPass lp;
  const struct {
    float at, hz;
  } notes[] = {{0.0f, 233.08f}, {0.14f, 174.61f}};
  for (const auto& n : notes) {
    float phase = 0.0f;
    const size_t from = static_cast<size_t>(Samples(n.at));
    const size_t len = static_cast<size_t>(Samples(0.12f));
    for (size_t i = 0; i < len && from + i < s.size(); ++i) {
      phase += n.hz * kDt;
      phase -= std::floor(phase);
      // A square softened by the low-pass: a buzz, not a beep.
      float square = phase < 0.5f ? 1.0f : -1.0f;
      float t = static_cast<float>(i) / static_cast<float>(len);
      float env = std::min(1.0f, t * 40.0f) * (1.0f - t) * (1.0f - t * 0.5f);
      s[from + i] += square * env;
    }
  }
  for (float& v : s) v = lp.Step(v, 1400.0f);
  FadeEnds(s, 0.001f, 0.01f);
  return s;
}

// A sale: the till's bell over a short rattle of coins.
std::vector<float> Sell() {
  std::vector<float> s(Samples(0.6f));
  Noise noise(61);
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    // Coins: bursts of high noise at irregular moments in the first 0.15 s.
    float rattle = 0.0f;
    for (float at : {0.0f, 0.035f, 0.06f, 0.1f})
      if (t >= at) rattle += std::exp(-(t - at) / 0.008f);
    s[i] = 0.5f * (noise.Next() - lp.Step(noise.Next(), 3000.0f)) * rattle;
  }
  const double notes[] = {1567.98, 2093.0};
  for (int n = 0; n < 2; ++n) {
    Sine tone(notes[n]), partial(notes[n] * 2.4);
    DecayEnvelope env(0.16f);
    for (size_t i = static_cast<size_t>(Samples(0.05f + 0.07f * n)); i < s.size(); ++i)
      s[i] += env.Next() * (tone.Next() + 0.2f * partial.Next());
  }
  FadeEnds(s, 0.001f, 0.04f);
  return s;
}

// A bought piece appears: a round bubble pop rising quickly.
std::vector<float> Pop() { return Chirp(0.14f, 380.0f, 1100.0f, 0.035f, 0.15f); }

// A piece is lifted: a light, short upward tick.
std::vector<float> Pick() { return Chirp(0.07f, 900.0f, 1500.0f, 0.018f, 0.0f); }

// A piece is set down: a soft wooden knock.
std::vector<float> Drop() {
  std::vector<float> s = Chirp(0.12f, 320.0f, 190.0f, 0.025f, 0.3f);
  Noise noise(67);
  LowPass lp;
  DecayEnvelope tick(0.003f);
  for (float& v : s) v += 0.4f * lp.Step(noise.Next(), 2500.0f) * tick.Next();
  return s;
}

// A bullet hits a body: a dull thump with a short, muffled crack.
std::vector<float> Hit() {
  std::vector<float> s(Samples(0.2f));
  Noise noise(71);
  LowPass lp;
  DecayEnvelope crack(0.012f), body(0.04f);
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    phase += kTwoPi * 110.0f * kDt;
    s[i] = 0.9f * lp.Step(noise.Next(), 1800.0f) * crack.Next() + std::sin(phase) * body.Next();
  }
  FadeEnds(s, 0.0005f, 0.02f);
  return s;
}

// A soldier falls: a falling groan of filtered noise and a thud at the end.
std::vector<float> Death() {
  const float length = 0.9f;
  std::vector<float> s(Samples(length));
  Noise noise(73);
  BandPass band;
  for (size_t i = 0; i < s.size(); ++i) {
    float p = i * kDt / length;
    float centre = 500.0f - 350.0f * static_cast<float>(i / 64 * 64) * kDt / length;
    float env = std::min(1.0f, p * 20.0f) * (1.0f - p);
    s[i] = band.Step(noise.Next(), centre, 4.0f) * env;
  }
  std::vector<float> thud = Chirp(0.2f, 120.0f, 60.0f, 0.05f, 0.2f);
  const size_t at = static_cast<size_t>(Samples(0.6f));
  for (size_t i = 0; i < thud.size() && at + i < s.size(); ++i) s[at + i] += 0.25f * thud[i];
  FadeEnds(s, 0.002f, 0.05f);
  return s;
}

// A rocket explodes: a loud burst of noise darkening into a long low rumble.
std::vector<float> Explosion() {
  const float length = 1.6f;
  std::vector<float> s(Samples(length));
  Noise noise(79);
  LowPass lp, rumble;
  DecayEnvelope burst(0.08f), tail(0.45f);
  Sine boom(48.0);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i * kDt;
    float cutoff = 200.0f + 4000.0f * std::exp(-static_cast<float>(i / 64 * 64) * kDt / 0.12f);
    float n = noise.Next();
    s[i] = lp.Step(n, cutoff) * burst.Next() * 1.5f + rumble.Step(n, 150.0f) * tail.Next() * 3.0f +
           boom.Next() * std::exp(-t / 0.3f) * 0.6f;
  }
  FadeEnds(s, 0.0005f, 0.1f);
  return s;
}

// A piece is thrown: a quick whoosh, shorter and brighter than the walking one.
std::vector<float> Throw() {
  const float length = 0.3f;
  std::vector<float> s(Samples(length));
  Noise noise(83);
  BandPass band;
  for (size_t i = 0; i < s.size(); ++i) {
    float p = i * kDt / length;
    float centre = 600.0f + 2200.0f * static_cast<float>(i / 64 * 64) * kDt / length;
    float swell = std::sin(3.14159265f * p);
    s[i] = band.Step(noise.Next(), centre, 2.0f) * swell * swell;
  }
  FadeEnds(s, 0.002f, 0.01f);
  return s;
}

// A soldier catches: a slap of the hand and a short leather creak.
std::vector<float> Catch() {
  std::vector<float> s(Samples(0.16f));
  Noise noise(89);
  LowPass lp;
  DecayEnvelope slap(0.01f);
  Sine creak(640.0);
  DecayEnvelope creakEnv(0.03f);
  for (size_t i = 0; i < s.size(); ++i) {
    float n = noise.Next();
    s[i] = (n - lp.Step(n, 800.0f)) * slap.Next() + 0.35f * creak.Next() * creakEnv.Next();
  }
  FadeEnds(s, 0.0005f, 0.02f);
  return s;
}

// Notes in sequence, each a bright tone with its octave, held `hold` seconds.
std::vector<float> Tune(std::initializer_list<double> hz, float step, float hold, float tau, float length) {
  std::vector<float> s(Samples(length));
  int n = 0;
  for (double f : hz) {
    Sine a(f), b(2.0 * f), c(3.0 * f);
    DecayEnvelope env(tau);
    const size_t from = static_cast<size_t>(Samples(step * static_cast<float>(n)));
    const size_t held = static_cast<size_t>(Samples(hold));
    for (size_t i = from; i < s.size(); ++i) {
      float attack = std::min(1.0f, static_cast<float>(i - from) / 200.0f);
      float release = i - from < held ? 1.0f : std::exp(-static_cast<float>(i - from - held) * kDt / 0.05f);
      s[i] += attack * release * env.Next() * (a.Next() + 0.35f * b.Next() + 0.15f * c.Next());
    }
    ++n;
  }
  FadeEnds(s, 0.001f, 0.08f);
  return s;
}

// A level won: a rising major fanfare, C5 E5 G5, then C6 held.
std::vector<float> Win() { return Tune({523.25, 659.25, 783.99, 1046.5}, 0.13f, 0.9f, 0.5f, 1.4f); }

// A level lost: a slow falling minor line, G4 Eb4 C4.
std::vector<float> Lose() { return Tune({392.0, 311.13, 261.63}, 0.32f, 1.2f, 0.45f, 1.6f); }

// A wave begins: a horn call, two tones a fourth apart, the second held.
std::vector<float> WaveStart() {
  std::vector<float> s(Samples(0.95f));
  LowPass lp;
  const struct {
    float at, length;
    double hz;
  } notes[] = {{0.0f, 0.22f, 220.0}, {0.25f, 0.65f, 293.66}};
  for (const auto& n : notes) {
    float phase = 0.0f;
    const size_t from = static_cast<size_t>(Samples(n.at));
    const size_t len = static_cast<size_t>(Samples(n.length));
    for (size_t i = 0; i < len && from + i < s.size(); ++i) {
      phase += static_cast<float>(n.hz) * kDt;
      phase -= std::floor(phase);
      float saw = 2.0f * phase - 1.0f;
      float t = static_cast<float>(i) / static_cast<float>(len);
      float env = std::min(1.0f, t * 25.0f) * std::min(1.0f, (1.0f - t) * 6.0f);
      s[from + i] += saw * env;
    }
  }
  for (float& v : s) v = lp.Step(v, 1100.0f);
  FadeEnds(s, 0.002f, 0.03f);
  return s;
}

struct ClipEntry {
  const char* name;
  std::vector<float> (*make)();
  float level;  // peak, of full scale
};

// Every clip, its maker and its peak level. Busy moments ask for the quietest levels (a
// click, a tick), rare ones may stand out (an explosion, the level's end).
const ClipEntry kClips[] = {
    {"click", Click, 0.28f},     {"coin", Coin, 0.3f},         {"merge", Merge, 0.32f},
    {"whoosh", Whoosh, 0.28f},   {"shot", Shot, 0.3f},         {"rocket", Rocket, 0.32f},
    {"footsteps", Footsteps, 0.26f},
    // The board and the supply.
    {"refuse", Refuse, 0.3f},    {"sell", Sell, 0.3f},         {"pop", Pop, 0.28f},
    {"pick", Pick, 0.26f},       {"drop", Drop, 0.28f},
    // Combat and the screens.
    {"hit", Hit, 0.3f},          {"death", Death, 0.3f},       {"explosion", Explosion, 0.33f},
    {"throw", Throw, 0.28f},     {"catch", Catch, 0.28f},      {"win", Win, 0.33f},
    {"lose", Lose, 0.33f},       {"wave_start", WaveStart, 0.33f},
};

const ClipEntry* Find(std::string_view name) {
  for (const ClipEntry& c : kClips)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> Make(std::string_view name) {
  const ClipEntry* entry = Find(name);
  if (!entry) return nullptr;
  std::vector<float> s = entry->make();
  return Finish(name, s, entry->level);
}

float Level(std::string_view name) {
  const ClipEntry* entry = Find(name);
  return entry ? entry->level : 0.0f;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ClipEntry& c : kClips) out.emplace_back(c.name);
    return out;
  }();
  return names;
}

void Register(std::string_view name) {
  std::string n(name);
  // Made on a thread of its own from now (making is deterministic and touches nothing shared),
  // so that the first use seldom waits for it; the clip is the same as if made then. A build
  // without threads makes it at its first use, as before.
  const auto policy = engine::Threads::available() ? std::launch::async : std::launch::deferred;
  auto made = std::async(policy, [n] { return Make(n); }).share();
  engine::AudioClips::RegisterMaker(n, [made] { return made.get(); });
}

}  // namespace game::GameSounds
