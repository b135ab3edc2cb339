#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/time/Time.h"

namespace engine {

// Shared between the main thread and the thread that opens the device. If the system goes away
// first, the opener finds `abandoned` and closes the device itself, so nobody waits for it.
struct AudioSystem::PendingDevice {
  std::mutex mutex;
  // Set last, under the mutex, once backend and error are filled in; AdoptDevice takes them only
  // after seeing it.
  bool done = false;
  bool abandoned = false;
  std::unique_ptr<AudioBackend> backend;
  std::string error;
};

namespace {

bool WantsDevice() {
  // MF_AUDIO is read first, so "openal" wins even over headless and MF_TEST. An unrecognised value
  // falls through to those checks.
  if (const char* choice = std::getenv("MF_AUDIO")) {
    std::string_view c = choice;
    if (c == "null") return false;
    if (c == "openal") return true;
  }
  if (Engine::Exists() && Engine::Current().options().headless) return false;
  // Test binaries run under ctest with MF_TEST set: they never make a sound.
  if (std::getenv("MF_TEST")) return false;
  return true;
}

}  // namespace

AudioSystem::AudioSystem(Output output) : _backend(MakeNullAudioBackend()) {
  bool device = output == Output::Device || (output == Output::Auto && WantsDevice());
  if (!device) return;
  auto pending = std::make_shared<PendingDevice>();
  auto open = [pending] {
    std::string error;
    std::unique_ptr<AudioBackend> backend = OpenOpenALBackend(error);
    std::lock_guard lock(pending->mutex);
    if (pending->abandoned) return;  // `backend` closes the device on the way out
    pending->backend = std::move(backend);
    pending->error = std::move(error);
    pending->done = true;
  };
  if (!Threads::available()) {
    // Opened here and taken up at the first frame, as the opener's result would be.
    open();
    _pending = std::move(pending);
    return;
  }
  try {
    std::thread(open).detach();
    _pending = std::move(pending);
  } catch (const std::system_error& e) {
    Log::Info(std::string("Sound: could not start the device opener (") + e.what() + "); running silent");
  }
}

AudioSystem::~AudioSystem() {
  if (_pending) {
    std::lock_guard lock(_pending->mutex);
    _pending->abandoned = true;
  }
  // Voices go silent with the backend.
  _backend.reset();
}

const char* AudioSystem::backendName() const { return _backend->Name(); }

int AudioSystem::playingCount() const {
  int n = 0;
  for (const Voice& v : _voices) n += v.playing ? 1 : 0;
  return n;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId voice) {
  return voice < _voices.size() && _voices[voice].inUse ? &_voices[voice] : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId voice) const {
  return voice < _voices.size() && _voices[voice].inUse ? &_voices[voice] : nullptr;
}

// Ids are indexes into _voices, and released ones are reused before the vector grows. Growing may
// move the elements, so hold ids, not Voice pointers, across this call.
VoiceId AudioSystem::CreateVoice() {
  VoiceId id;
  if (!_freeVoices.empty()) {
    id = _freeVoices.back();
    _freeVoices.pop_back();
  } else {
    id = static_cast<VoiceId>(_voices.size());
    _voices.emplace_back();
  }
  _voices[id] = Voice{};
  _voices[id].inUse = true;
  return id;
}

void AudioSystem::ReleaseVoice(VoiceId voice) {
  Voice* v = Find(voice);
  // A second release finds inUse false and ends here, so an id does not enter _freeVoices twice.
  if (!v) return;
  if (v->playing) _backend->Stop(voice);
  *v = Voice{};
  _freeVoices.push_back(voice);
}

void AudioSystem::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  if (v->playing) _backend->Stop(voice);
  v->playing = false;
  v->elapsed = 0.0;
  v->clip = std::move(clip);
  v->loop = loop;
  v->volume = volume;
  // Keeps empty clips off the clock; a looping one would make Advance take fmod by 0.
  if (!v->clip || v->clip->samples() == 0) return;
  v->playing = true;
  v->startFrame = Time::frameCount();
  _backend->Start(voice, v->clip, loop, volume, 0.0f);
}

void AudioSystem::Stop(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->playing) return;
  v->playing = false;
  v->elapsed = 0.0;
  _backend->Stop(voice);
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->volume = volume;
  if (v->playing) _backend->SetVolume(voice, volume);
}

void AudioSystem::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  v->loop = loop;
  if (v->playing) _backend->SetLoop(voice, loop);
}

int AudioSystem::StopAll() {
  int stopped = 0;
  for (VoiceId id = 0; id < _voices.size(); ++id) {
    if (!_voices[id].inUse || !_voices[id].playing) continue;
    Stop(id);
    ++stopped;
  }
  return stopped;
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

float AudioSystem::PlaybackTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing ? static_cast<float>(v->elapsed) : 0.0f;
}

void AudioSystem::AdoptDevice() {
  std::unique_ptr<AudioBackend> opened;
  std::string error;
  {
    std::lock_guard lock(_pending->mutex);
    // Not ready yet: _pending stays set and the next frame asks again.
    if (!_pending->done) return;
    opened = std::move(_pending->backend);
    error = std::move(_pending->error);
  }
  _pending.reset();
  // Activate fills `error` when it fails, so the message below serves both a device that did not
  // open and one that could not be readied.
  if (opened && !opened->Activate(error)) opened.reset();
  if (!opened) {
    // Normal on a machine without sound; not a fault of the game.
    Log::Info("Sound: " + error + "; running silent");
    return;
  }
  _backend = std::move(opened);
  Log::Info(std::string("Sound: playing through ") + _backend->Name());
  // What already plays is heard from where it has got to.
  for (VoiceId id = 0; id < _voices.size(); ++id) {
    const Voice& v = _voices[id];
    if (v.inUse && v.playing) _backend->Start(id, v.clip, v.loop, v.volume, static_cast<float>(v.elapsed));
  }
}

void AudioSystem::Advance(float seconds) {
  int64_t frame = Time::frameCount();
  for (VoiceId id = 0; id < _voices.size(); ++id) {
    Voice& v = _voices[id];
    // A voice started in this frame has not been heard for any of its time yet.
    if (!v.playing || v.startFrame >= frame) continue;
    v.elapsed += seconds;
    double length = v.clip->length();
    if (v.loop) {
      // Keeps the overshoot so that loops do not drift: a 0.8 s clip at 0.79 s, after a 0.03 s
      // step, goes to 0.82 and wraps to 0.02.
      v.elapsed = std::fmod(v.elapsed, length);
    } else if (v.elapsed >= length) {
      v.playing = false;
      v.elapsed = 0.0;
      // Release rather than Stop, because the clock can reach the end before the device has played
      // the last samples.
      _backend->Release(id);
    }
  }
}

void AudioSystem::OnEndOfFrame() {
  if (_pending) AdoptDevice();
  Advance(Time::unscaledDeltaTime());
  if (!_backend->Update()) {
    Log::Warning(std::string("Sound: the ") + _backend->Name() + " device was lost; going on silent");
    // The voices keep their records and their clock, so one-shots still end on time.
    _backend = MakeNullAudioBackend();
  }
}

}  // namespace engine
