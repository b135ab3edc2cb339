#pragma once
// A sound as samples: mono 16-bit PCM, made once and shared (by AudioClips) between every
// source that plays it. Immutable after creation, so sharing needs no care.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, std::vector<int16_t> samples);

  const std::string& name() const { return _name; }
  // Samples per second.
  int frequency() const { return _frequency; }
  int channels() const { return 1; }
  // Number of samples (per channel).
  int samples() const { return static_cast<int>(_samples.size()); }
  // Seconds.
  float length() const { return _length; }
  const std::vector<int16_t>& data() const { return _samples; }

 private:
  std::string _name;
  int _frequency;
  std::vector<int16_t> _samples;
  float _length;
};

}  // namespace engine
