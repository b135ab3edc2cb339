/*
 * Accepts every call and makes no sound. It keeps the base class's Activate and Update, which
 * return true, so it is never taken for a lost device.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

class NullAudioBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  void Start(VoiceId, const std::shared_ptr<const AudioClip>&, bool, float, float) override {}
  void Stop(VoiceId) override {}
  void Release(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  void SetLoop(VoiceId, bool) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
