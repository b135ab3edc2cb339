/*
 * Checks a clip's sample rate and fixes its length when it is built.
 */
#include "engine/audio/AudioClip.h"

#include "engine/platform/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<int16_t> samples)
    : _name(std::move(name)), _frequency(frequency), _samples(std::move(samples)) {
  MF_ASSERT(_frequency > 0, "an audio clip needs a positive sample rate");
  // 22050 samples at 44100 per second give 0.5.
  _length = static_cast<float>(static_cast<double>(_samples.size()) / _frequency);
}

}  // namespace engine
