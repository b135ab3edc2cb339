/*
 * Keeps a component's sound settings and passes them to a voice of AudioSystem, which does the
 * playing and the timing. The voice is taken at the first Play that has a clip and is kept through
 * Stop and disabling; destruction gives it back. Until there is a voice, the setters just store
 * their value for Play to hand over.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::SetClip(std::string_view name) { SetClip(AudioClips::Get(name)); }

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_voice != kNoVoice) AudioSystem::Instance().SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = Mathf::Clamp01(volume);
  if (_voice != kNoVoice) AudioSystem::Instance().SetVolume(_voice, _volume);
}

bool AudioSource::isPlaying() const { return _voice != kNoVoice && AudioSystem::Instance().IsPlaying(_voice); }

float AudioSource::time() const { return _voice != kNoVoice ? AudioSystem::Instance().PlaybackTime(_voice) : 0.0f; }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + name() + "' cannot play: it is not active and enabled");
    return;
  }
  if (!_clip) {
    if (!_warnedNoClip) Log::Warning("AudioSource on '" + name() + "' has no clip to play");
    // Not cleared again, so a source asked to play without a clip warns once, not at each call.
    _warnedNoClip = true;
    return;
  }
  AudioSystem& audio = AudioSystem::Instance();
  if (_voice == kNoVoice) _voice = audio.CreateVoice();
  audio.Play(_voice, _clip, _loop, _volume);
}

void AudioSource::Stop() {
  if (_voice != kNoVoice) AudioSystem::Instance().Stop(_voice);
}

void AudioSource::OnDisable() { Stop(); }

// The destructor calls the same release again, which then finds kNoVoice and returns.
void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::ReleaseVoice() {
  if (_voice == kNoVoice) return;
  // Find, not Get: a source going away must not bring the service back during shutdown.
  if (Engine::Exists())
    if (AudioSystem* audio = Engine::Current().Find<AudioSystem>()) audio->ReleaseVoice(_voice);
  _voice = kNoVoice;
}

}  // namespace engine
