#pragma once
// Plays a clip. Play starts it from the beginning (again, if it was playing); a looping source
// plays until stopped, a one-shot for its clip's length. Disabling or destroying the source
// stops it. Sound never fails a frame: a source with no clip, or one that is not active, plays
// nothing (with a warning, since that is a data or call-order fault).

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
  // Takes effect at the next Play; a playing clip goes on.
  void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
  // The shared clip of that name (AudioClips::Get).
  void SetClip(std::string_view name);

  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  // 0 (silent) to 1 (full), clamped.
  float volume() const { return _volume; }
  void SetVolume(float volume);

  bool isPlaying() const;
  // Seconds into the clip; 0 when not playing.
  float time() const;

  void Play();
  void Stop();

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr uint32_t kNoVoice = 0xFFFFFFFFu;
  void ReleaseVoice();

  std::shared_ptr<const AudioClip> _clip;
  float _volume = 1.0f;
  bool _loop = false;
  bool _warnedNoClip = false;
  uint32_t _voice = kNoVoice;  // AudioSystem's voice, made at the first Play
};

}  // namespace engine
