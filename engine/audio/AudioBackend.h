#pragma once
// What makes the sound: OpenAL on a device, or nothing at all. A backend only renders; whether
// a voice is playing is decided by AudioSystem's clock, the same with or without a device, so
// game logic and tests do not depend on the machine. Internal to engine/audio.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

using VoiceId = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // On the main thread, before the first sound; false (with the reason) if the backend is unusable.
  virtual bool Activate(std::string& error) {
    (void)error;
    return true;
  }
  // Starts the clip on the voice, `offset` seconds in, replacing whatever the voice played.
  virtual void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                     float offset) = 0;
  // Silences the voice now.
  virtual void Stop(VoiceId voice) = 0;
  // The voice's clip has run its length: its tail may ring out, but what carried it may be reused.
  virtual void Release(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  // Once per frame, never blocking. False once the backend can make no more sound (a lost device).
  virtual bool Update() { return true; }
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// Opens the default device. It may take a while (a sound server that does not answer), so it is
// called off the main thread; Activate then readies it on the main thread. Null, with the
// reason in `error`, when no device opens.
std::unique_ptr<AudioBackend> OpenOpenALBackend(std::string& error);

}  // namespace engine
