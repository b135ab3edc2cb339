#pragma once
// The sound service: the voices of every AudioSource, their clock, and the backend that makes
// them heard. Created on first use (Engine::Get<AudioSystem>()).
//
// A voice plays for its clip's length in real time (unscaled frame steps, from the frame after
// it started) or, looping, until stopped. That clock decides isPlaying with and without a
// device alike; the backend only renders. The device is opened on a worker thread, so a slow
// or absent sound server never stalls a frame; until it is open (or when there is none, in
// headless runs and in tests) voices run on the null backend and are simply not heard.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioBackend;
class AudioClip;

using VoiceId = uint32_t;

class AudioSystem final : public Subsystem {
 public:
  enum class Output {
    Auto,    // a device, unless headless, under test (MF_TEST) or MF_AUDIO=null; MF_AUDIO=openal forces one
    Silent,  // the null backend only
    Device,  // try the default device
  };

  explicit AudioSystem(Output output = Output::Auto);
  ~AudioSystem() override;

  static AudioSystem& Instance() { return Engine::Current().Get<AudioSystem>(); }

  // "null" or "OpenAL": what renders sound now.
  const char* backendName() const;
  // A device is still being opened in the background.
  bool openingDevice() const { return _pending != nullptr; }
  int playingCount() const;
  // Voices held by sources, playing or not.
  int voiceCount() const { return static_cast<int>(_voices.size() - _freeVoices.size()); }

  VoiceId CreateVoice();
  void ReleaseVoice(VoiceId voice);
  // From the start, replacing whatever the voice played. An empty or missing clip plays nothing.
  void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  // Turning a loop off lets the clip end at the end of its current pass.
  void SetLoop(VoiceId voice, bool loop);
  bool IsPlaying(VoiceId voice) const;
  // Seconds into the clip; 0 when not playing.
  float PlaybackTime(VoiceId voice) const;
  // Silences every playing voice now, loops included (the player switched sound off). The
  // voices stay with their sources, and a later Play starts them again as usual. Returns how
  // many were playing.
  int StopAll();

  void OnEndOfFrame() override;
  // Last: a sound started from another service's step may create this service, and a service
  // added at the end of the list does not shift the ones the engine is walking.
  int Order() const override { return 1000; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double elapsed = 0.0;
    int64_t startFrame = 0;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool inUse = false;
  };
  struct PendingDevice;

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void AdoptDevice();
  void Advance(float seconds);

  std::vector<Voice> _voices;
  std::vector<VoiceId> _freeVoices;
  std::unique_ptr<AudioBackend> _backend;
  std::shared_ptr<PendingDevice> _pending;
};

}  // namespace engine
